#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// One <response> of a WebDAV multistatus answer, with the properties a CalDAV client reads.
// Only properties under a 2xx propstat count.
struct DavResponse {
    QString href;    // as the server wrote it
    int status = 0;  // the response's own status line (0 when it has propstats instead)
    QByteArray etag; // DAV:getetag
    bool isCollection = false;
    bool isCalendar = false;
    QString contentType;               // DAV:getcontenttype
    QString syncToken;                 // DAV:sync-token as a property
    bool offersSyncCollection = false; // DAV:sync-collection in DAV:supported-report-set
};

// A multistatus answer (RFC 4918, with the sync token of RFC 6578), read namespace-aware, so
// whatever prefixes a server uses. Parse gives nothing when the text is not a multistatus.
struct DavMultistatus {
    std::vector<DavResponse> responses;
    QString syncToken; // the sync-collection report's own token

    static std::optional<DavMultistatus> Parse(const QByteArray& xml);
    // The DAV: precondition element an error answer names, e.g. "valid-sync-token" for
    // <D:error><D:valid-sync-token/></D:error>; "" when the text names none.
    static QString ErrorCondition(const QByteArray& xml);
    // 200 from "HTTP/1.1 200 OK"; 0 when the line has no status.
    static int StatusCode(const QString& statusLine);
};
