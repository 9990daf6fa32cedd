#pragma once
// Registers the merge engines this library builds under their engine codes, so that
// stored connections load as their engines. A second call does nothing.
void RegisterPutinEngines();
