// The control library's own data (type information, class records) lives in
// this folder.
namespace kpcontrols {
const char* libraryName() { return "kpControls4"; }
}
