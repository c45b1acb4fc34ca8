// The module mindlark-mail: SMTP through libcurl and the sendmail interface, loaded by
// ModuleMailTransport when the first mail goes out.
#include "DesktopMailTransport.h"
#include "ModuleEntryPoints.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT MailTransport* MindlarkCreateMailTransport() {
    return new DesktopMailTransport;
}
