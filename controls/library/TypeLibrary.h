#pragma once

#include "platform/com/TypeInfo.h"

namespace kpcontrols {

// The library's type library: library kpControls4 1.0, its fifteen control
// classes and the gradient painter in type-library order, and the records
// and enumerations it publishes. This is the data hosts read and what
// registration writes; it does not depend on which classes are implemented.
const platform::com::TypeLibrary& typeLibrary();

// The library's version record ("kpControls4.ocx", 1.00, self-registering).
const platform::com::VersionRecord& versionRecord();

// Misc-status bits a host reads from a control's registration.
namespace miscstatus {
inline constexpr std::uint32_t RecomposeOnResize = 0x1;
inline constexpr std::uint32_t CantLinkInside = 0x10;
inline constexpr std::uint32_t InsideOut = 0x80;
inline constexpr std::uint32_t ActivateWhenVisible = 0x100;
inline constexpr std::uint32_t NoUiActivate = 0x4000;
inline constexpr std::uint32_t Alignable = 0x8000;
inline constexpr std::uint32_t SimpleFrame = 0x10000;
inline constexpr std::uint32_t SetClientSiteFirst = 0x20000;
} // namespace miscstatus

} // namespace kpcontrols
