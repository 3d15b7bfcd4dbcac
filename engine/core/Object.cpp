/*
 * Gives each object an id and clears its shared flag on destruction.
 */
#include "engine/core/Object.h"

namespace hr {
namespace {
int g_nextId = 1;
}

Object::Object() : life_(std::make_shared<LifeBlock>()), id_(g_nextId++) {}

Object::~Object() { life_->alive = false; }

}  // namespace hr
