// A layering probe: includes the one header VAZ_PROBE_HEADER names, with the
// include directories of the library under test (see CMakeLists.txt).
#include VAZ_PROBE_HEADER
