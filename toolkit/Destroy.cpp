/*
 * Start launches a sequence whose last step, after the wait, removes the component.
 */
#include "toolkit/Destroy.h"

#include "platform/engine/GameObject.h"

void Destroy::Start() { StartSequence(removeAfterWait()); }

engine::Sequence Destroy::removeAfterWait() {
  co_await engine::wait(static_cast<double>(seconds));
  gameObject().removeComponent(*this);
}
