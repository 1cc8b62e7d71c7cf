#pragma once

#include "ExportPicture.h"
#include "RenderPipeline.h"
#include "VectorScene.h"

#include "document/Document.h"
#include "platform/Outcome.h"

// Describes the document as vectors (see VectorScene.h) from the objects as the pipeline
// prepares them for the pixel render, so that a vector file draws what the export picture
// shows. The pipeline must be at scale 1: the description is in the canvas's pixels. What
// becomes a picture (filters, 3D, pictures, groups with effects, a picture fill) is drawn at
// `pictureScale` times the canvas's pixels, from scaled copies, the size a picture export at
// that scale would draw it. Hidden objects are left out; objects that cannot be prepared are
// listed in the scene's failures. Fails only when the background cannot be drawn or the
// copies cannot be made.
Result<vectorscene::Scene> describeDocument(RenderPipeline& pipeline, Document& document,
                                            double pictureScale = 1.0,
                                            ExportBackground background = ExportBackground::Canvas);

// The standard deviation of the Gaussian that, followed by the same smoothing of alpha, looks
// like the shadow's exponential blur of that radius.
double shadowDeviation(float blurRadius);
