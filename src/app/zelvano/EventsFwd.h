#pragma once

#include <vector>

#include "xml/XmlMessage.h"

// The names of a controller's events, for headers that only pass them on: the definitions are
// in Events.h, which only the files that raise or read an event include.
namespace zelvano {

using TMessageList = std::vector<vexa::xml::IXmlMessagePtr>;

class TStateChangeArgs;
class TFileOpenArgs;
class TFileSaveArgs;
class TFileCloseArgs;
class TValidateArgs;
class TLossySaveArgs;
class TUnwrittenEncodingArgs;
class TChangedOnDiskArgs;
class TValidatorEvents;

}  // namespace zelvano
