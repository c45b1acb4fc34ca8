/*
 * Reads WebDAV XML answers in one forward pass with a QXmlStreamReader that the helpers share.
 * Parse hands each response to ReadResponse, which hands its propstat parts to ReadPropstat and
 * those their properties to ReadProp. Each helper starts on its element's start tag and leaves the
 * reader on the matching end tag, so its caller can go on with the next sibling. XML errors stay
 * in the reader, and Parse checks for them once at the end.
 */
#include "DavMultistatus.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace {

constexpr QStringView Dav = u"DAV:";
constexpr QStringView CalDav = u"urn:ietf:params:xml:ns:caldav";

// Compares the namespace URI, not the prefix, so <D:href> and <href> under a default "DAV:"
// namespace are the same.
bool Is(const QXmlStreamReader& reader, QStringView ns, QStringView name) {
    return reader.namespaceUri() == ns && reader.name() == name;
}

// Reads the properties inside <prop> into `into`; the reader stands on <prop>.
void ReadProp(QXmlStreamReader& reader, DavResponse& into) {
    while (reader.readNextStartElement()) {
        if (Is(reader, Dav, u"getetag")) {
            // readElementText raises a reader error when it meets a child element, which makes
            // Parse reject the whole answer.
            into.etag = reader.readElementText().trimmed().toUtf8();
        } else if (Is(reader, Dav, u"getcontenttype")) {
            into.contentType = reader.readElementText().trimmed();
        } else if (Is(reader, Dav, u"sync-token")) {
            into.syncToken = reader.readElementText().trimmed();
        } else if (Is(reader, Dav, u"resourcetype")) {
            while (reader.readNextStartElement()) {
                if (Is(reader, Dav, u"collection"))
                    into.isCollection = true;
                else if (Is(reader, CalDav, u"calendar"))
                    into.isCalendar = true;
                // Moves to the end tag of this type; without it the loop would descend into the
                // element and take its end for that of resourcetype.
                reader.skipCurrentElement();
            }
        } else if (Is(reader, Dav, u"supported-report-set")) {
            // <supported-report><report><sync-collection/></report></supported-report>
            int depth = 1;
            // The nested elements take depth from 1 up to 4 at sync-collection and back; at 0 the
            // reader is on the end tag of supported-report-set. atEnd also turns true on an XML
            // error, which ends the loop on a truncated answer.
            while (depth > 0 && !reader.atEnd()) {
                reader.readNext();
                if (reader.isStartElement()) {
                    ++depth;
                    if (Is(reader, Dav, u"sync-collection"))
                        into.offersSyncCollection = true;
                } else if (reader.isEndElement()) {
                    --depth;
                }
            }
        } else {
            reader.skipCurrentElement();
        }
    }
}

// The reader stands on <propstat>; its properties count only under a 2xx status, which may
// come before or after them.
void ReadPropstat(QXmlStreamReader& reader, DavResponse& into) {
    // Collected apart from `into`, so that properties under a failed status can be dropped as a
    // whole.
    DavResponse found;
    int status = 0;
    while (reader.readNextStartElement()) {
        if (Is(reader, Dav, u"prop"))
            ReadProp(reader, found);
        else if (Is(reader, Dav, u"status"))
            status = DavMultistatus::StatusCode(reader.readElementText());
        else
            reader.skipCurrentElement();
    }
    // A missing or unreadable status leaves 0 and is dropped too.
    if (status < 200 || status >= 300)
        return;
    // A response may hold several propstats: an empty value does not overwrite one found earlier,
    // and the flags below only ever turn on.
    if (!found.etag.isEmpty())
        into.etag = found.etag;
    if (!found.contentType.isEmpty())
        into.contentType = found.contentType;
    if (!found.syncToken.isEmpty())
        into.syncToken = found.syncToken;
    into.isCollection = into.isCollection || found.isCollection;
    into.isCalendar = into.isCalendar || found.isCalendar;
    into.offersSyncCollection = into.offersSyncCollection || found.offersSyncCollection;
}

DavResponse ReadResponse(QXmlStreamReader& reader) {
    DavResponse response;
    while (reader.readNextStartElement()) {
        if (Is(reader, Dav, u"href"))
            response.href = reader.readElementText().trimmed();
        else if (Is(reader, Dav, u"status"))
            response.status = DavMultistatus::StatusCode(reader.readElementText());
        else if (Is(reader, Dav, u"propstat"))
            ReadPropstat(reader, response);
        else
            reader.skipCurrentElement();
    }
    return response;
}

} // namespace

std::optional<DavMultistatus> DavMultistatus::Parse(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || !Is(reader, Dav, u"multistatus"))
        return std::nullopt;
    DavMultistatus result;
    while (reader.readNextStartElement()) {
        if (Is(reader, Dav, u"response")) {
            DavResponse response = ReadResponse(reader);
            // Without an href nothing tells which resource is meant, so the response is left out
            // and the rest still counts.
            if (!response.href.isEmpty())
                result.responses.push_back(std::move(response));
        } else if (Is(reader, Dav, u"sync-token")) {
            result.syncToken = reader.readElementText().trimmed();
        } else {
            reader.skipCurrentElement();
        }
    }
    // Whatever follows the root must still be well-formed.
    while (!reader.atEnd())
        reader.readNext();
    // An error anywhere discards the responses already read, so a cut-off answer never passes for
    // a shorter list.
    if (reader.hasError())
        return std::nullopt;
    return result;
}

// Gives the local name of the first "DAV:" child of <error>, passing over children from other
// namespaces; empty when the root is something else or no such child is found.
QString DavMultistatus::ErrorCondition(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || !Is(reader, Dav, u"error"))
        return {};
    while (reader.readNextStartElement()) {
        if (reader.namespaceUri() == Dav)
            return reader.name().toString();
        reader.skipCurrentElement();
    }
    return {};
}

// Takes the second word: "HTTP/1.1 404 Not Found" gives 404. Fewer than two words, or a second one
// that is no number, give 0, which ReadPropstat treats as not successful.
int DavMultistatus::StatusCode(const QString& statusLine) {
    const QStringList words = statusLine.simplified().split(u' ');
    if (words.size() < 2)
        return 0;
    bool ok = false;
    const int code = words[1].toInt(&ok);
    return ok ? code : 0;
}
