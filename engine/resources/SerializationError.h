#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A scene, template, data asset or stored record that cannot be read; the message names the
/// file, the object path and the field where known.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
