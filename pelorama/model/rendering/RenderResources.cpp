#include "model/rendering/RenderResources.h"

#include "model/entities/ImageLoadable.h"
#include "model/rendering/RenderPool.h"

namespace pelorama::model {

RenderResources::RenderResources(const RenderBudgets& budgets)
    : m_pictures(budgets.pictures)
    , m_canvasViewImages(budgets.canvasViewImages)
    , m_shadowBands(budgets.shadowBands)
    , m_textMasks(budgets.textMasks)
    , m_exportPictureBudget(budgets.exportPictures)
{
    m_soleRenderThread.setMaxThreadCount(1);
}

// The renders still under way on the pool (pictures decoded for later included) and the sole render thread's
// export end before the caches they draw from go, also for race checkers (waitForPool).
RenderResources::~RenderResources()
{
    waitForPool(m_soleRenderThread);
    waitForPool(renderPool());
}

RenderResources::Program::Program(const RenderBudgets& budgets)
    : m_resources(std::make_unique<RenderResources>(budgets))
{
    ImageLoadable::setPictureCache(&m_resources->pictures());
}

RenderResources::Program::~Program()
{
    ImageLoadable::setPictureCache(nullptr);
}

} // namespace pelorama::model
