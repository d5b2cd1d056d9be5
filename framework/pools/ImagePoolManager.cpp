/*
 * Registers the image pool with the content system, leaving its fields and operations to
 * registerPool.
 */
#include "framework/pools/ImagePoolManager.h"

#include "framework/pools/PoolRegistration.h"

ROOMQUEST_REGISTER(game::ImagePoolManager, "ImagePoolManager") {
    game::registerPool(t);
}
