#pragma once
// The main window's commands "Save" > "DATA" > "SensInv2d" and "GEOSOFT"
// (with their tool buttons) and "Save" > "Res2dmod(txt)". Each asks for the
// file through the prompter's save dialog with its own filter, default
// extension and title (nothing of another command's dialog changes), calls
// the writer of export/sensinv2d.h or export/geosoft.h and puts what the
// writer changed back into the windows (a filled comment line, the shift
// edit back to "0").
//
// The file is asked through prompter().chooseFile.

class MainLink;

// "SensInv2d": the three files of the SensInv2D set.
void sensInv2dSaveAction(MainLink &m);
// "Res2dmod(txt)": the Res2dMod template.
void res2dModSaveAction(MainLink &m);
// "GEOSOFT": the Geosoft IPDATA file.
void geosoftSaveAction(MainLink &m);

// Connects aSens, aGeoSoft and Res2dmod1 to the commands above, gives
// them their hints and marks them available.
void connectSensGeosoftCommands(MainLink &m);
