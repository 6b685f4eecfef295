#pragma once

// A small tmpfs mounted on a folder for as long as the object lives: a disk that fills up, or
// that turns read-only, even for root. Mounting needs root; reason() says why it did not work.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vtest {

class TmpfsMount {
public:
    TmpfsMount(const QString &folder, qint64 bytes)
        : m_path(QFile::encodeName(folder)),
          m_options("size=" + QByteArray::number(bytes) + ",mode=0755")
    {
        if (geteuid() != 0) {
            m_reason = QStringLiteral("mounting a file system needs root");
            return;
        }
        QDir().mkpath(folder);
        if (::mount("tmpfs", m_path.constData(), "tmpfs", 0, m_options.constData()) != 0) {
            m_reason = QStringLiteral("mount: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }

    bool makeReadOnly()
    {
        return m_mounted && ::mount("tmpfs", m_path.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                                    m_options.constData()) == 0;
    }

private:
    QByteArray m_path;
    QByteArray m_options;
    QString m_reason;
    bool m_mounted = false;
};

}  // namespace vtest
