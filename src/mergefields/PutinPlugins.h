#pragma once
// Where the creation tools of merge objects find the object classes they create.

struct TDrawObjClass;

struct TDrawPutinPlugins {
    const TDrawObjClass* PutinClass;
};
// Merge text objects; created on first use, alive to the end of the program.
TDrawPutinPlugins& DrawPutinPlugins();
