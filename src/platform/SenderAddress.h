#pragma once

#include <QString>

// The address mail goes out from when none is configured: the user's login name at this
// machine's host name.
QString DefaultSenderAddress();
