#pragma once

#include "foundation/WorkerPool.h"

#include <algorithm>

namespace pelorama::model {

// The pool on which pictures are rendered off the main thread (previews, thumbnails, exports, pictures
// read from files): the process's one worker pool, which also runs the bands a render splits into. See
// foundation::workerPool for why jobs on it must not wait for one another.
inline QThreadPool& renderPool()
{
    return foundation::workerPool();
}

// Renders of the background (previews, thumbnails) to run side by side: all threads of the pool but one.
// Qt splits large fills of the main thread's painting into parts on this pool and waits for them; with a
// thread left free a window paints at once, where behind long renders it would wait for one to end.
inline int backgroundRenderLimit()
{
    return std::max(1, renderPool().maxThreadCount() - 1);
}

using foundation::startOnPool;
using foundation::waitForPool;

} // namespace pelorama::model
