// Every layer library holds this one empty unit beside its own sources, so a folder whose
// sources are still to come is already a library of the stack.
namespace {
[[maybe_unused]] constexpr int kLayerAnchor = 0;
}  // namespace
