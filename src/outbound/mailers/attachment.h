#pragma once

#include "shared/files/path.h"

namespace gorvan {

// What the mailer does with a file that it has sent.
enum class AfterSending { Keep, Truncate, Delete };

struct Attachment {
  Path File;
  AfterSending Then = AfterSending::Keep;
};

}  // namespace gorvan
