// Linked into the tests, fuzzers and benchmarks that decode metafile icons:
// they run from folders of their own, where the program's way of finding the
// module (beside itself) finds nothing.
#include "metafile_loader.h"

namespace {

const bool moduleNamed = [] {
    SetMetafileModulePath(KETTROW_METAFILE_MODULE);
    return true;
}();

} // namespace
