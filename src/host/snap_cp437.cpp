/*
 * Passes the host's character conversion calls straight on to namespace pc.
 */
#include "host/snap_cp437.h"

#include "pc/cp437.h"

namespace host {

char32_t cp437_to_unicode(uint8_t c) { return pc::cp437_to_unicode(c); }

void append_utf8(std::string& out, char32_t u) { pc::append_utf8(out, u); }

} // namespace host
