#include "pieced_text.h"

namespace localbackend {

namespace {

// A subtree of at most this many nodes is rendered whole for each write into it: small enough
// to be quick, large enough that a collection of records is split once per record.
constexpr std::size_t kPieceNodes = 256;

// Whether the subtree holds more nodes than budget allows; stops counting there.
bool Larger(const Json& node, std::size_t& budget) {
  if (budget == 0) return true;
  --budget;
  if (node.is_object()) {
    for (const auto& child : node) {
      if (Larger(child, budget)) return true;
    }
  }
  return false;
}

bool Small(const Json& node) {
  std::size_t budget = kPieceNodes;
  return !node.is_object() || !Larger(node, budget);
}

}  // namespace

void PiecedText::Build(const Json& root) {
  spans_.clear();
  subtrees_.clear();
  above_.clear();
  DbPath path;
  std::string text;
  BuildAt(root, path, text);
  text_ = std::make_shared<const std::string>(std::move(text));
}

void PiecedText::BuildAt(const Json& node, DbPath& path, std::string& out) {
  if (Small(node)) {
    const std::size_t offset = out.size();
    if (node.is_null()) {
      out += "null";
    } else {
      AppendRendered(node, out);
    }
    subtrees_.emplace(path, spans_.size());
    spans_.push_back({offset, out.size() - offset});
    return;
  }
  above_.insert(path);
  const auto child = [&](const std::string& key, const Json& value) {
    path.push_back(key);
    BuildAt(value, path, out);
    path.pop_back();
  };
  if (const auto length = RenderedArrayLength(node)) {
    out += '[';
    for (std::size_t i = 0; i < *length; ++i) {
      if (i > 0) out += ',';
      const std::string key = std::to_string(i);
      const auto it = node.find(key);
      if (it == node.end()) {
        out += "null";
      } else {
        child(key, *it);
      }
    }
    out += ']';
    return;
  }
  out += '{';
  bool first = true;
  for (const auto& [key, value] : node.items()) {
    if (!first) out += ',';
    first = false;
    AppendRenderedKey(key, out);
    out += ':';
    child(key, value);
  }
  out += '}';
}

bool PiecedText::Update(const DbPath& written, const Load& load) {
  DbPath prefix;
  for (std::size_t depth = 0;; ++depth) {
    if (const auto found = subtrees_.find(prefix); found != subtrees_.end()) {
      const Json node = load(prefix);
      // A subtree that is gone takes its key and comma along; one grown large is split anew.
      if (node.is_null() || !Small(node)) return false;
      std::string rendered;
      AppendRendered(node, rendered);
      Span& span = spans_[found->second];
      const std::string& old = *text_;
      std::string text;
      text.reserve(old.size() - span.length + rendered.size());
      text.append(old, 0, span.offset).append(rendered).append(old, span.offset + span.length);
      text_ = std::make_shared<const std::string>(std::move(text));
      const std::ptrdiff_t shift =
          static_cast<std::ptrdiff_t>(rendered.size()) - static_cast<std::ptrdiff_t>(span.length);
      span.length = rendered.size();
      for (std::size_t i = found->second + 1; i < spans_.size(); ++i) {
        spans_[i].offset = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(spans_[i].offset) + shift);
      }
      return true;
    }
    // At or above the text between subtrees, or at a key it does not show yet: the layout changes.
    if (depth == written.size() || !above_.contains(prefix)) return false;
    prefix.push_back(written[depth]);
  }
}

}  // namespace localbackend
