#pragma once

#include <QString>

// How a reference line or column shows memory 1's difference to it: "+5", "-0.25", "0" in
// units; "+50.0 %", "-inf %" (a change from 0), "0 %" in percent of the reference value.
QString DifferenceText(double dMine, double dReference, bool bPercent);
