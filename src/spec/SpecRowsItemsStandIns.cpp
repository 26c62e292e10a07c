// Stand-ins for the lines of sections "4" to "6"; goes when the section rules land.
#include "spec/SpecRowsBuild.h"

namespace velto {

void SpecStandardItemLine(SpecRowsBuild&) {}
void SpecOtherItemLine(SpecRowsBuild&) {}
void SpecMaterialLine(SpecRowsBuild&) {}

} // namespace velto
