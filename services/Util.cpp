#include "services/Util.h"

#include "platform/Outbox.h"

void Util::SendEmail(const std::string& txtAdd) { engine::Outbox::record("Util.SendEmail", {txtAdd}); }
