#pragma once
// The merge binding positioned on the label a drawing context is drawing.

class TDrawingContext;
class TPutinInfo;

// The binding of the context's merge extension, moved to the context's label; none when there
// is no binding, the label lies outside the binding's labels, or moving there fails.
TPutinInfo* SelectPutinLabel(const TDrawingContext& context);
