#pragma once
// The build's tests, fuzz targets and benchmarks find the reader process where the build put
// it. Linked only into them: the installed program carries no path of the build tree.

// Names the build's reader (UseBuiltDAOReader); called where those programs install their
// libraries.
void UseTheBuildsDAOReader();
