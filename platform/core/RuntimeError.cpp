#include "platform/core/RuntimeError.h"

namespace platform {

RuntimeError::RuntimeError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

} // namespace platform
