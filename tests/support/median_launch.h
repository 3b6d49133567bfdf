#pragma once
// The resistivity filter window prepared for one subset as the main
// window's "Filtering" prepares it: the subset's grid with its
// reading-number map, the MN lengths of its levels, the data section and
// the "1D-part" section (the 1D curve over all pickets in every valid
// cell), then the window's own preparation.

#include <QString>

#include "datamodel/Grid.h"
#include "datamodel/Vari.h"
#include "table/median.h"
#include "table/ui/medianXform.h"

namespace medianlaunch {

// Adds the two sections of list item `item` to w in filter mode `mode` and
// launches it (not modal unless asked).
inline void prepare(TmedianXform &w, int item, tArrayType mode, const QString &name, bool modal = false)
{
    pProf prof = newProf(), raw = newProf();
    tABf AB{}, MN{};
    tPK PK{};
    long nAB = 0, nVES = 0;
    const int code = Vari.DataList[item + 1].KeyArray1;
    CreateOrvi_prof(*prof, *raw, code, item, AB, MN, PK, nAB, nVES, true, false, 0, smResist, w.DataNumb.get());

    // The MN lengths, each longer than the last one kept.
    w.nSegments = 1;
    w.MNlength[1] = MN[1];
    for (long i = 2; i <= nAB; ++i)
        if (MN[i] > w.MNlength[w.nSegments] && w.nSegments < nLineMax)
            w.MNlength[++w.nSegments] = MN[i];
    w.Array_Type = mode;
    if (mode == pole_pole || mode == wennerA || mode == wennerB)
        w.nSegments = 0;
    if (mode == dipole_dipole) {
        for (int k = 1; k <= w.nSegments; ++k)
            w.MNlength[w.nSegments + k] = w.MNlength[k];
        w.nSegments *= 2;
    }

    // The data section keeps the measured cells; the 1D part is built on a copy.
    pProf oneD = newProf(), oneDraw = newProf();
    *oneD = *raw;
    w.AddSection(name, prof, raw, AB, MN, PK, static_cast<int>(nVES), static_cast<int>(nAB), true);
    tABf avr{};
    Avr_prof(*oneD, avr, nAB, 1, nVES, Key1D == median1D);
    FillAvr_prof(*oneD, avr, nAB, nVES);
    Fillprof(*oneD, *oneDraw, AB, MN, PK, nAB, nVES);
    w.AddSection(QStringLiteral("1D-part"), oneD, oneDraw, AB, MN, PK, static_cast<int>(nVES),
                 static_cast<int>(nAB), true);
    w.Launch(modal);
}

} // namespace medianlaunch
