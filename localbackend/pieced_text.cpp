#include "pieced_text.h"

namespace localbackend {

namespace {

// A subtree of at most this many nodes is one piece: small enough to render for each write into
// it, large enough that a collection of records is a piece per record.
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

const Json* Below(const Json& root, const DbPath& path) {
  const Json* node = &root;
  for (const auto& key : path) {
    if (!node->is_object()) return nullptr;
    const auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node->is_null() ? nullptr : node;
}

}  // namespace

void PiecedText::Build(const Json& root) {
  pieces_.clear();
  subtrees_.clear();
  above_.clear();
  DbPath path;
  std::string glue;
  BuildAt(root, path, glue);
  if (!glue.empty()) pieces_.push_back({std::move(glue), false});
  bytes_ = 0;
  for (const auto& piece : pieces_) bytes_ += piece.text.size();
}

void PiecedText::BuildAt(const Json& node, DbPath& path, std::string& glue) {
  std::size_t budget = kPieceNodes;
  if (!node.is_object() || !Larger(node, budget)) {
    if (!glue.empty()) pieces_.push_back({std::move(glue), false});
    glue.clear();
    Piece piece{{}, true};
    if (node.is_null()) {
      piece.text = "null";
    } else {
      AppendRendered(node, piece.text);
    }
    subtrees_.emplace(path, pieces_.size());
    pieces_.push_back(std::move(piece));
    return;
  }
  above_.insert(path);
  const auto child = [&](const std::string& key, const Json& value) {
    path.push_back(key);
    BuildAt(value, path, glue);
    path.pop_back();
  };
  if (const auto length = RenderedArrayLength(node)) {
    glue += '[';
    for (std::size_t i = 0; i < *length; ++i) {
      if (i > 0) glue += ',';
      const std::string key = std::to_string(i);
      const auto it = node.find(key);
      if (it == node.end()) {
        glue += "null";
      } else {
        child(key, *it);
      }
    }
    glue += ']';
    return;
  }
  glue += '{';
  bool first = true;
  for (const auto& [key, value] : node.items()) {
    if (!first) glue += ',';
    first = false;
    AppendRenderedKey(key, glue);
    glue += ':';
    child(key, value);
  }
  glue += '}';
}

bool PiecedText::Update(const DbPath& written, const Json& root) {
  DbPath prefix;
  for (std::size_t depth = 0;; ++depth) {
    if (const auto piece = subtrees_.find(prefix); piece != subtrees_.end()) {
      // A piece that is gone takes its key and comma with it from the glue.
      const Json* node = Below(root, prefix);
      if (!node) return false;
      // A piece grown past the size of one is split again.
      std::size_t budget = kPieceNodes;
      if (node->is_object() && Larger(*node, budget)) return false;
      std::string text;
      AppendRendered(*node, text);
      std::string& kept = pieces_[piece->second].text;
      bytes_ = bytes_ - kept.size() + text.size();
      kept = std::move(text);
      return true;
    }
    // At or above the glue, or beside every piece: a key of the layout changes.
    if (depth == written.size() || !above_.contains(prefix)) return false;
    prefix.push_back(written[depth]);
  }
}

std::string PiecedText::Joined() const {
  std::string text;
  text.reserve(bytes_);
  for (const auto& piece : pieces_) text += piece.text;
  return text;
}

}  // namespace localbackend
