#pragma once

#include <QByteArray>
#include <QString>

// The most a configuration file that the database clients share (odbc.ini, freetds.conf,
// GnuTLS's config) is read up to: thousands of entries. A larger one is taken for what it is,
// something other than a configuration, rather than read into memory whole.
inline constexpr qsizetype kSharedConfigMaxBytes = 1024 * 1024;

struct FileBytes {
    QByteArray content;
    QString error;        // empty when content is the whole file
    bool missing = false; // there is no file of that name (error says so too)
};

// The rest of an open file, at most maxBytes of it; a longer one gives an error instead.
FileBytes ReadOpenFile(int fd, qsizetype maxBytes);

// The bytes of a regular file (a link to one is followed) of at most maxBytes. A FIFO, a device,
// a folder or a larger file gives an error at once, without waiting for a writer or reading on.
FileBytes ReadRegularFile(const QString &path, qsizetype maxBytes);
