#pragma once

// Tr() for the messages the project's checks hand out as plain C strings
// (FieldError, AnnouncementError): those records outlive any std::string the
// check could hold.

namespace kx {

// `source` (a text marked with KX_TEXT) in the session's language, valid
// until the program ends. Without a translation it is `source` itself; each
// translation is kept once, so what is kept is bounded by the catalogue.
const char* TrLasting(const char* source);

} // namespace kx
