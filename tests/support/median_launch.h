#pragma once
// The resistivity filter window prepared for one subset as the main
// window's "Filtering" prepares it: the subset's grid with its
// reading-number map, the launch choices of its array code, the
// "1D-part" section, then the window's own preparation.

#include <QString>

#include <gtest/gtest.h>

#include "datamodel/Grid.h"
#include "datamodel/Vari.h"
#include "table/medianlaunch.h"
#include "table/ui/MedianFilterLaunch.h"
#include "table/ui/medianXform.h"

namespace medianlaunch {

// Adds the two sections of list item `item` to w (whose array code must
// give filter mode `mode`) and launches it (not modal unless asked).
inline void prepare(TmedianXform &w, int item, tArrayType mode, const QString &name, bool modal = false)
{
    tVariState &v = Vari;
    EnsureTmpProfs();
    if (!v.DataNumb)
        v.DataNumb = newDataNumb();
    const int code = v.DataList[item + 1].KeyArray1;
    CreateOrvi_prof(*v.ProfTMP, *v.ProfTmp_2, code, item, v.ABtmp, v.MNtmp, v.PkTMP, v.nABTMP, v.nVESTMP, true, false,
                    0, smResist);
    tMedianRequest req;
    req.k = item;
    req.Title = name.toStdString();
    req.Choices = MedianLaunchChoices(code, v.MNtmp, v.nABTMP, v.ABtmp);
    EXPECT_EQ(req.Choices.Mode, mode);
    req.OneD = OneDPartSection(*v.ProfTmp_2, v.ABtmp, v.MNtmp, v.PkTMP, v.nABTMP, v.nVESTMP);
    LaunchResistivityFilter(w, req, modal);
}

} // namespace medianlaunch
