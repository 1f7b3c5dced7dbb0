#include "xml/XmlSchema.h"

#include <fmt/format.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/Files.h"
#include "xml/Libxml2ErrorCapture.h"
#include "xml/XmlDeclaredEncoding.h"

namespace vexa::xml {
namespace {

using TLibxmlErrors = std::vector<std::string>;

std::string MessageOf(const xmlError& error) {
  std::string message = error.message ? error.message : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  return message;
}

std::optional<std::string> FieldOf(const char* text) {
  if (!text) return std::nullopt;
  return std::string(text);
}

TXmlErrorCause CauseOf(const xmlError& error) {
  return {TXmlErrorCause::TSource::Libxml2,
          error.code,
          FieldOf(error.str1),
          FieldOf(error.str2),
          FieldOf(error.str3),
          error.int1};
}

// Keeps the messages of libxml2's errors; its warnings are left out. Nothing may be thrown
// through libxml2, so an error that finds no memory to be kept in is lost.
void CollectError(void* errors, xmlErrorPtr error) noexcept {
  if (!error || error->level < XML_ERR_ERROR) return;
  try {
    static_cast<TLibxmlErrors*>(errors)->push_back(MessageOf(*error));
  } catch (const std::bad_alloc&) {
  }
}

// The schema being compiled on this thread: the folder outside which nothing may be loaded,
// whether a file loaded may declare a keyref (any mention counts: one in a comment only keeps
// the text longer), and the first file that stands at its name but cannot be read. Outside a
// compilation nothing may be loaded at all.
struct TCompilation {
  std::filesystem::path Folder;
  bool MayDeclareAKeyref = false;
  std::optional<platform::EFileError> Unreadable;
};
thread_local TCompilation* tCompilation = nullptr;

class TCompilingIn {
 public:
  explicit TCompilingIn(TCompilation& compilation) { tCompilation = &compilation; }
  ~TCompilingIn() { tCompilation = nullptr; }
  TCompilingIn(const TCompilingIn&) = delete;
  TCompilingIn& operator=(const TCompilingIn&) = delete;
};

// The local file a URL names, or nothing for any other kind of URL.
std::filesystem::path LocalPath(std::string_view url) {
  if (url.substr(0, 7) == "file://") {
    url.remove_prefix(7);
    if (url.substr(0, 10) == "localhost/") url.remove_prefix(9);
  } else if (url.substr(0, 5) == "file:") {
    url.remove_prefix(5);
  } else if (url.find("://") != std::string_view::npos) {
    return {};
  }
  const std::string escaped(url);
  char* unescaped = xmlURIUnescapeString(escaped.c_str(), 0, nullptr);
  if (!unescaped) return {};
  std::filesystem::path path(unescaped);
  xmlFree(unescaped);
  return path;
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// A schema file read as the program reads every file (a FIFO or device refused, never waited
// on: libxml2's own loader would open it blocking), handed to libxml2 under its own name, from
// which its includes resolve. A name where nothing stands is left to libxml2 to report, as an
// include it cannot find; anything else that cannot be read ends the compilation (Unreadable).
xmlParserInputPtr InputOfSchemaFile(const std::filesystem::path& path, xmlParserCtxtPtr context) {
  std::string bytes;
  try {
    bytes = platform::ReadRegularFile(path);
  } catch (const platform::EFileError& e) {
    const platform::TFileReason& reason = e.Reason();
    const bool missing =
        reason.Kind == platform::TFileReason::TKind::System && reason.Errno == ENOENT;
    if (!missing && !tCompilation->Unreadable) tCompilation->Unreadable = e;
    return nullptr;
  }
  if (bytes.find("keyref") != std::string::npos) tCompilation->MayDeclareAKeyref = true;
  xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateMem(
      bytes.data(), static_cast<int>(bytes.size()), XML_CHAR_ENCODING_NONE);
  if (!buffer) return nullptr;
  xmlParserInputPtr input = xmlNewIOInputStream(context, buffer, XML_CHAR_ENCODING_NONE);
  if (!input) {
    xmlFreeParserInputBuffer(buffer);
    return nullptr;
  }
  const auto* name = reinterpret_cast<const xmlChar*>(path.c_str());
  input->filename = reinterpret_cast<char*>(xmlCanonicPath(name));
  input->directory = xmlParserGetDirectory(path.c_str());
  if (context && !context->directory && input->directory) {
    context->directory =
        reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(input->directory)));
  }
  return input;
}

xmlParserInputPtr LoadFromSchemaFolder(const char* url, const char*, xmlParserCtxtPtr context) {
  if (!tCompilation || !url) return nullptr;
  // Nothing may be thrown through libxml2: a file that finds no memory is not loaded.
  try {
    const std::filesystem::path local = LocalPath(url);
    if (local.empty()) return nullptr;
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical(local, error);
    if (error || !IsInside(path, tCompilation->Folder)) return nullptr;
    return InputOfSchemaFile(path, context);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void InitLibxml() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(LoadFromSchemaFolder);
  });
}

// libxml2 reads the text in the encoding its declaration names, whatever it is told. The head
// of the text with that encoding rewritten as UTF-8 and padded with blanks to the same length,
// so that every line and column stays where it was; empty when nothing needs rewriting.
std::string DeclarationAsUtf8(std::string_view xml) {
  const TEncodingDeclaration declared = DeclaredEncoding(xml);
  if (!declared.Declared) return {};
  const std::size_t length = declared.Name.size();
  const std::size_t valueEnd = declared.NameOffset + length;
  const char quote = xml[valueEnd];
  std::string head(xml.substr(0, valueEnd + 1));
  constexpr std::string_view kUtf8 = "UTF-8";
  if (length >= kUtf8.size()) {
    head.replace(declared.NameOffset, length + 1,
                 fmt::format("{}{}{}", kUtf8, quote, std::string(length - kUtf8.size(), ' ')));
  } else {
    // Too short to hold the name: the declaration goes without an encoding.
    const std::size_t name = xml.rfind("encoding", declared.NameOffset);
    head.replace(name, valueEnd + 1 - name, std::string(valueEnd + 1 - name, ' '));
  }
  return head;
}

// The document as libxml2 reads it: the rewritten head, then the text itself.
struct TDocumentSource {
  std::string_view Xml;
  std::string Head;
  std::size_t Read = 0;
};

// One run of the validator over a text: the document as libxml2 reads it, and every error with
// its place, found as the error is raised, while the text there is still at hand.
struct TValidationRun {
  explicit TValidationRun(std::string_view xml)
      : Source{xml, DeclarationAsUtf8(xml)}, Positions(xml) {}

  TDocumentSource Source;
  TTextPositions Positions;
  std::vector<TXmlTextError> Errors;
  // The first exception met while keeping an error or following the build, raised after the
  // run (nothing may be thrown through libxml2).
  std::exception_ptr Failure;
  // Told how far the check has passed while the build is ahead; null when the text does not go
  // behind the check.
  TTextPages* Pages = nullptr;
  xmlSchemaValidCtxtPtr Context = nullptr;
  // The validator's place at the last end of an element: every later error is found at it or
  // after it.
  int PassedLine = 1;
  int PassedColumn = 1;
  // How far the pages were told the check has passed.
  std::size_t Told = 0;
  // The handlers that the parser calls once the validator's are in place (see TTextJoining).
  xmlSAXHandler Joining{};
  xmlSAXHandler Validator{};
  // Null until the handlers are put in place: then the validator's user data.
  void* ValidatorData = nullptr;
  xmlSAXHandlerPtr UserHandlers = nullptr;
  // The text read since the last other event, and the parser's place at its last piece.
  std::string Text;
  int TextLine = 0;
  int TextColumn = 0;
};

// The run whose handlers the parser on this thread calls: a joining handler has only the
// validator's user data to go with.
thread_local TValidationRun* tRun = nullptr;

// libxml2's validator appends each piece of an element's text to what it holds, measuring that
// each time: one value in many pieces (the parser hands text over a buffer at a time, accented
// text 300 bytes at a time) costs the square of its length. The pieces are joined here and
// handed over as one, before the next event of any other kind, with the parser's place at the
// last piece: just after the text, where an error about a text read in one piece is placed.
void FlushText(TValidationRun& run) {
  if (run.Text.empty()) return;
  const xmlParserCtxtPtr parser = xmlSchemaValidCtxtGetParserCtxt(run.Context);
  const int line = parser->input->line;
  const int column = parser->input->col;
  parser->input->line = run.TextLine;
  parser->input->col = run.TextColumn;
  run.Validator.characters(run.ValidatorData, reinterpret_cast<const xmlChar*>(run.Text.data()),
                           static_cast<int>(run.Text.size()));
  parser->input->line = line;
  parser->input->col = column;
  run.Text.clear();
}

// Far below the int that hands a text over.
constexpr std::size_t kLongestJoinedText = std::size_t{1} << 30;

void JoinText(void*, const xmlChar* text, int length) {
  TValidationRun& run = *tRun;
  if (run.Failure) return;
  try {
    if (run.Text.size() + static_cast<std::size_t>(length) > kLongestJoinedText) FlushText(run);
    const xmlParserCtxtPtr parser = xmlSchemaValidCtxtGetParserCtxt(run.Context);
    run.TextLine = parser->input->line;
    run.TextColumn = parser->input->col;
    run.Text.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  } catch (...) {
    run.Failure = std::current_exception();
    xmlStopParser(xmlSchemaValidCtxtGetParserCtxt(run.Context));
  }
}

// The validator's handler of an event other than text, called once the text before it is.
template <auto Member, class... TArgs>
void AfterTheText(void* context, TArgs... args) {
  TValidationRun& run = *tRun;
  FlushText(run);
  (run.Validator.*Member)(context, args...);
}

template <auto Member, class TResult, class... TArgs>
void Wrap(xmlSAXHandler& joining, TResult (*)(void*, TArgs...)) {
  if (joining.*Member) joining.*Member = &AfterTheText<Member, TArgs...>;
}

#define ZEZ_AFTER_THE_TEXT(member) Wrap<&xmlSAXHandler::member>(run.Joining, run.Validator.member)

// Puts the joining handlers in the parser's place, once the validator has put its own there.
void JoinTheText(TValidationRun& run) {
  if (run.ValidatorData) return;
  const xmlParserCtxtPtr parser = xmlSchemaValidCtxtGetParserCtxt(run.Context);
  if (!parser || !parser->sax || parser->sax == run.UserHandlers || !parser->sax->characters) {
    return;
  }
  run.Validator = *parser->sax;
  run.ValidatorData = parser->userData;
  run.Joining = run.Validator;
  run.Joining.characters = JoinText;
  if (run.Validator.ignorableWhitespace == run.Validator.characters) {
    run.Joining.ignorableWhitespace = JoinText;
  } else {
    ZEZ_AFTER_THE_TEXT(ignorableWhitespace);
  }
  ZEZ_AFTER_THE_TEXT(startElementNs);
  ZEZ_AFTER_THE_TEXT(endElementNs);
  ZEZ_AFTER_THE_TEXT(startElement);
  ZEZ_AFTER_THE_TEXT(endElement);
  ZEZ_AFTER_THE_TEXT(cdataBlock);
  ZEZ_AFTER_THE_TEXT(reference);
  ZEZ_AFTER_THE_TEXT(comment);
  ZEZ_AFTER_THE_TEXT(processingInstruction);
  ZEZ_AFTER_THE_TEXT(endDocument);
  parser->sax = &run.Joining;
}

#undef ZEZ_AFTER_THE_TEXT

// Keeps an error of the validator or of its parser, with its place; its warnings are left out.
void CollectValidationError(void* context, xmlErrorPtr error) noexcept {
  if (!error || error->level < XML_ERR_ERROR) return;
  auto& run = *static_cast<TValidationRun*>(context);
  if (run.Failure) return;
  try {
    TXmlTextError kept{MessageOf(*error), {}, 0, 0, 0, CauseOf(*error)};
    if (error->line > 0) {
      TTextPositions& positions = run.Positions;
      const std::size_t offset = positions.ByteOffsetOf(error->line, error->int2);
      kept.SrcText = std::string(positions.SourceLineAt(offset));
      kept.Line = error->line;
      kept.Column = error->int2;
      kept.FilePos = positions.At(offset).CharOffset;
    }
    run.Errors.push_back(std::move(kept));
  } catch (...) {
    run.Failure = std::current_exception();
  }
}

// At the end of an element the validator's place follows a whole token, and the parser never
// reads before it again (it steps back only inside a start tag, to read it again).
void OnElementEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto& run = *static_cast<TValidationRun*>(context);
  const xmlParserCtxtPtr parser = xmlSchemaValidCtxtGetParserCtxt(run.Context);
  if (!parser || !parser->input) return;
  const int line = parser->input->line;
  const int column = parser->input->col;
  if (line > run.PassedLine || (line == run.PassedLine && column > run.PassedColumn)) {
    run.PassedLine = line;
    run.PassedColumn = column;
  }
}

// Telling costs a walk of the text up to the validator's place: it is done a piece at a time,
// and only while the build is ahead, since the text goes only behind both.
constexpr std::size_t kTellingStep = std::size_t{1} << 20;

void FollowTheBuild(TValidationRun& run) noexcept {
  if (!run.Pages || run.Failure) return;
  const std::size_t next = run.Told + kTellingStep;
  if (run.Source.Read < next || run.Pages->PassedBy(TTextPages::TReader::Build) < next) return;
  try {
    run.Positions.ByteOffsetOf(run.PassedLine, run.PassedColumn);
    run.Positions.ForgetBeforeFrontier();
    // Never past what libxml2 has read, whatever its count of columns.
    run.Told = std::min(run.Positions.NeededFrom(), run.Source.Read);
    run.Pages->Passed(TTextPages::TReader::Check, run.Told);
  } catch (...) {
    run.Failure = std::current_exception();
  }
}

int ReadDocument(void* context, char* buffer, int length) {
  auto& run = *static_cast<TValidationRun*>(context);
  JoinTheText(run);
  FollowTheBuild(run);
  auto& source = run.Source;
  const std::size_t wanted =
      std::min(static_cast<std::size_t>(length), source.Xml.size() - source.Read);
  for (std::size_t copied = 0; copied < wanted;) {
    const std::size_t at = source.Read + copied;
    const bool inHead = at < source.Head.size();
    const std::string_view from = inHead ? std::string_view(source.Head) : source.Xml;
    const std::size_t end = inHead ? source.Head.size() : source.Xml.size();
    const std::size_t count = std::min(wanted - copied, end - at);
    std::memcpy(buffer + copied, from.data() + at, count);
    copied += count;
  }
  source.Read += wanted;
  return static_cast<int>(wanted);
}

// libxml2 names the schema by the canonical path it was handed; the caller's name stands there.
std::string ReasonNaming(std::string reason, const std::filesystem::path& xsdFile,
                         const std::filesystem::path& given) {
  const std::string handed = fmt::format("'{}'", xsdFile.string());
  const std::string named = fmt::format("'{}'", given.string());
  for (std::size_t at = 0; (at = reason.find(handed, at)) != std::string::npos;) {
    reason.replace(at, handed.size(), named);
    at += named.size();
  }
  return reason;
}

}  // namespace

EXmlSchemaFileError::EXmlSchemaFileError(std::filesystem::path file, platform::TFileReason reason)
    : EXmlSchemaError(fmt::format("Schema file {} cannot be read: {}", file.string(),
                                  platform::EnglishReasonText(reason))),
      FFailure(TFailure::Read),
      FFile(std::move(file)),
      FReason(platform::EnglishReasonText(reason)),
      FFileReason(reason) {}

EXmlSchemaFileError::EXmlSchemaFileError(std::filesystem::path file, std::string reason)
    : EXmlSchemaError(fmt::format("Schema file {} does not compile: {}", file.string(), reason)),
      FFailure(TFailure::Compile),
      FFile(std::move(file)),
      FReason(std::move(reason)) {}

TXmlSchemaPtr TXmlSchema::Compile(const std::filesystem::path& xsdFile,
                                  const std::filesystem::path& given) {
  TLibxmlErrors errors;
  TLibxml2ErrorCapture capture(&errors, CollectError);
  TCompilation compilation{xsdFile.parent_path(), false, std::nullopt};
  TCompilingIn compiling(compilation);
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsdFile.c_str());
  if (!parser) throw std::bad_alloc();
  xmlSchemaSetParserStructuredErrors(parser, CollectError, &errors);
  xmlSchemaPtr schema = xmlSchemaParse(parser);
  xmlSchemaFreeParserCtxt(parser);
  // An import that cannot be read is only a warning to libxml2, and its schema would compile
  // without it.
  if (const auto& unreadable = compilation.Unreadable) {
    xmlSchemaFree(schema);
    const std::filesystem::path& file = unreadable->File();
    throw EXmlSchemaFileError(file == xsdFile ? given : file, unreadable->Reason());
  }
  if (!schema) {
    throw EXmlSchemaFileError(
        given, ReasonNaming(errors.empty() ? "unknown error" : errors.front(), xsdFile, given));
  }
  return TXmlSchemaPtr(new TXmlSchema(xsdFile, schema, !compilation.MayDeclareAKeyref));
}

TXmlSchemaPtr TXmlSchema::FromFile(const std::filesystem::path& xsdFile) {
  InitLibxml();
  try {
    platform::OpenRegularFile(xsdFile);
  } catch (const platform::EFileError& e) {
    throw EXmlSchemaFileError(xsdFile, e.Reason());
  }
  std::error_code error;
  const auto path = std::filesystem::canonical(xsdFile, error);
  if (error) throw EXmlSchemaFileError(xsdFile, platform::TFileReason{.Errno = error.value()});
  static std::mutex mutex;
  static std::map<std::filesystem::path, TXmlSchemaPtr> compiled;
  std::lock_guard lock(mutex);
  auto& schema = compiled[path];
  if (!schema) schema = Compile(path, xsdFile);
  return schema;
}

TXmlSchema::~TXmlSchema() {
  xmlSchemaFree(FSchema);
}

std::vector<TXmlTextError> TXmlSchema::Validate(std::string_view xml) const {
  return Validate(xml, nullptr);
}

std::vector<TXmlTextError> TXmlSchema::Validate(TTextPages& pages) const {
  struct TEnd {
    TTextPages& Pages;
    ~TEnd() { Pages.Passed(TTextPages::TReader::Check, Pages.Text().size()); }
  } const end{pages};
  return Validate(pages.Text(), &pages);
}

std::vector<TXmlTextError> TXmlSchema::Validate(std::string_view xml, TTextPages* pages) const {
  TValidationRun run(xml);
  if (FErrorsOnlyAhead) run.Pages = pages;
  {
    TLibxml2ErrorCapture capture(&run, CollectValidationError);
    xmlSchemaValidCtxtPtr context = xmlSchemaNewValidCtxt(FSchema);
    if (!context) throw std::bad_alloc();
    run.Context = context;
    xmlSchemaSetValidStructuredErrors(context, CollectValidationError, &run);
    // The validator's place is followed only for a text that goes behind the check.
    xmlSAXHandler following{};
    following.initialized = XML_SAX2_MAGIC;
    following.endElementNs = OnElementEnd;
    run.UserHandlers = run.Pages ? &following : nullptr;
    xmlParserInputBufferPtr input =
        xmlParserInputBufferCreateIO(ReadDocument, nullptr, &run, XML_CHAR_ENCODING_NONE);
    tRun = &run;
    const int result = input ? xmlSchemaValidateStream(context, input, XML_CHAR_ENCODING_UTF8,
                                                       run.UserHandlers, run.Pages ? &run : nullptr)
                             : -1;
    tRun = nullptr;
    xmlSchemaFreeValidCtxt(context);
    if (run.Failure) std::rethrow_exception(run.Failure);
    if (result < 0 && run.Errors.empty()) {
      throw EXmlSchemaError(
          fmt::format("The document could not be validated against {}", FFileName.string()));
    }
  }
  return std::move(run.Errors);
}

}  // namespace vexa::xml
