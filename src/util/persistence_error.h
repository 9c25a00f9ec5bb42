#pragma once
// PersistenceError: what XMLSerialization and IOUtils throw when a file cannot be written,
// read, deleted or renamed, when a file name would leave its folder, and when XML cannot be
// parsed. The message names the operation, the file and the reason.
#include <stdexcept>

class PersistenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
