/*
 * Makes a layer as large as the design area, or the default size without a Director.
 */
#include "engine/scene/Layer.h"

#include "engine/platform/Director.h"

namespace sol {

Layer::Layer() {
    const Director* d = Director::get();
    setContentSize(d ? d->designSize() : Director::kDefaultDesign);
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

} // namespace sol
