#pragma once

#include <unistd.h>

namespace pelorama::document {

// An open file descriptor, closed when it goes.
class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor)
        : m_descriptor(descriptor)
    {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    int get() const { return m_descriptor; }
    bool isValid() const { return m_descriptor >= 0; }

    // Whether the descriptor closed without an error (a network volume may report a failed write only
    // here).
    bool close()
    {
        if (m_descriptor < 0)
            return true;
        const int result = ::close(m_descriptor);
        m_descriptor = -1;
        return result == 0;
    }

private:
    int m_descriptor;
};

} // namespace pelorama::document
