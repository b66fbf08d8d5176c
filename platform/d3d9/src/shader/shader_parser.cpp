#include "shader/shader_parser.h"

#include <new>
#include <vector>

#include "shader/shader_rules.h"

namespace ossiant::d3d9::shader {
namespace {

constexpr uint16_t V14 = Version(1, 4);
constexpr uint16_t V20 = Version(2, 0);
constexpr uint16_t V2X = Version(2, 1);
constexpr uint16_t V30 = Version(3, 0);

RegType RegisterTypeOf(uint32_t token) {
  const uint32_t low = (token & kRegTypeLowMask) >> kRegTypeLowShift;
  const uint32_t high = (token & kRegTypeHighMask) >> kRegTypeHighShift;
  return static_cast<RegType>(low | high);
}

// A failure carries its reason up to ParseShader, which owns the message.
struct Failure {
  const char* reason = nullptr;
  size_t offset = 0;
};

// Walks the parameter words of one instruction; never past its own end.
class ParamReader {
 public:
  ParamReader(const uint32_t* words, size_t begin, size_t end)
      : words_(words), pos_(begin), end_(end) {}

  bool Next(uint32_t& token) {
    if (pos_ >= end_) return false;
    token = words_[pos_++];
    return true;
  }
  size_t Remaining() const { return end_ - pos_; }
  size_t Position() const { return pos_; }

 private:
  const uint32_t* words_;
  size_t pos_;
  size_t end_;
};

enum class Block : uint8_t { If, Else, Loop, Rep };

class Parser {
 public:
  Parser(const uint32_t* words, size_t size, Program& out)
      : words_(words), size_(size), out_(out) {}

  bool Run();
  Failure failure;

 private:
  bool Fail(const char* reason, size_t offset) {
    failure = {reason, offset};
    return false;
  }
  bool ParseInstruction(uint32_t token);
  bool ParseDcl(ParamReader& r);
  bool ParseDef(ParamReader& r, Opcode op);
  bool ParseDst(ParamReader& r, DstParam& dst, Access access);
  bool ParseSrc(ParamReader& r, SrcParam& src);
  bool ParseRelative(ParamReader& r, RegType& type, uint32_t& number, uint8_t& component);
  bool CheckRegister(RegType type, uint32_t number, Access access, size_t offset);
  bool CheckControls(const OpcodeInfo& info, uint32_t token);
  bool TrackBlocks(Opcode op);
  bool CheckMatrixRows(const Instruction& ins);
  bool CheckDeclaredInputs();
  void MarkUsed(RegType type, uint32_t number) {
    if (number < kMaxRegisterNumber) out_.used[static_cast<unsigned>(type)].set(number);
  }

  const uint32_t* words_;
  size_t size_;
  Program& out_;
  size_t pos_ = 0;
  size_t instrOffset_ = 0;
  std::vector<Block> blocks_;
};

bool Parser::Run() {
  const uint32_t version = words_[0];
  const uint32_t prefix = version & 0xFFFF0000u;
  if (prefix == kVertexVersionPrefix) {
    out_.type = ShaderType::Vertex;
  } else if (prefix == kPixelVersionPrefix) {
    out_.type = ShaderType::Pixel;
  } else {
    return Fail("not a version token", 0);
  }
  out_.major = static_cast<uint8_t>((version >> 8) & 0xFF);
  out_.minor = static_cast<uint8_t>(version & 0xFF);
  if (!VersionSupported(out_.type, out_.version())) return Fail("unsupported shader version", 0);

  pos_ = 1;
  while (true) {
    if (pos_ >= size_) return Fail("stream ends without the end token", pos_);
    const uint32_t token = words_[pos_];
    if (token == kEndToken) {
      ++pos_;
      break;
    }
    if ((token & kOpcodeMask) == static_cast<uint32_t>(Opcode::Comment) &&
        (token & kParamBit) == 0) {
      const size_t length = (token & kCommentSizeMask) >> kCommentSizeShift;
      if (length > size_ - pos_ - 1) return Fail("comment runs past the stream", pos_);
      pos_ += 1 + length;
      continue;
    }
    if (!ParseInstruction(token)) return false;
  }
  if (!blocks_.empty()) return Fail("flow-control block left open", pos_);
  out_.wordCount = static_cast<uint32_t>(pos_);
  return CheckDeclaredInputs();
}

bool Parser::CheckControls(const OpcodeInfo& info, uint32_t token) {
  const uint16_t version = out_.version();
  const uint8_t controls = static_cast<uint8_t>((token & kControlMask) >> kControlShift);
  if (token & kParamBit) return Fail("parameter token where an instruction was expected", pos_);
  if (token & 0x20000000u) return Fail("reserved instruction bit set", pos_);
  if (token & kCoissueBit) {
    if (out_.type != ShaderType::Pixel || version >= V20) return Fail("co-issue outside ps 1.x", pos_);
  }
  if (token & kPredicatedBit) {
    if (version < V2X) return Fail("predication before 2.x", pos_);
  }
  if (version < V20 && (token & kLengthMask) != 0) return Fail("length field set before 2.0", pos_);
  switch (info.opcode) {
    case Opcode::Ifc:
    case Opcode::BreakC:
    case Opcode::Setp:
      if (controls < 1 || controls > 6) return Fail("bad comparison", pos_);
      return true;
    case Opcode::Tex:
      if (version >= V20 && controls <= (kTexldProject | kTexldBias) &&
          controls != (kTexldProject | kTexldBias)) {
        return true;
      }
      break;
    default:
      break;
  }
  if (controls != 0) return Fail("unexpected instruction controls", pos_);
  return true;
}

bool Parser::ParseInstruction(uint32_t token) {
  instrOffset_ = pos_;
  const uint16_t version = out_.version();
  const OpcodeInfo* info = FindOpcode(static_cast<uint16_t>(token & kOpcodeMask));
  if (info == nullptr) return Fail("unknown opcode", pos_);
  if (!OpcodeAllowed(*info, out_.type, version)) return Fail("opcode not allowed in this version", pos_);
  if (!CheckControls(*info, token)) return false;

  const bool predicated = (token & kPredicatedBit) != 0;
  size_t paramCount = 0;
  if (version >= V20) {
    paramCount = (token & kLengthMask) >> kLengthShift;
  } else if (info->opcode == Opcode::Dcl) {
    paramCount = 2;
  } else if (info->opcode == Opcode::Def) {
    paramCount = 5;
  } else {
    paramCount = info->dstCount + SourceCountFor1x(*info, out_.type, version);
  }
  if (paramCount > size_ - pos_ - 1) return Fail("instruction runs past the stream", pos_);
  ParamReader r(words_, pos_ + 1, pos_ + 1 + paramCount);
  pos_ += 1 + paramCount;

  if (info->opcode == Opcode::Dcl) {
    if (!ParseDcl(r)) return false;
  } else if (info->opcode == Opcode::Def || info->opcode == Opcode::DefI ||
             info->opcode == Opcode::DefB) {
    if (!ParseDef(r, info->opcode)) return false;
  } else {
    Instruction ins;
    ins.opcode = info->opcode;
    ins.controls = static_cast<uint8_t>((token & kControlMask) >> kControlShift);
    ins.coissue = (token & kCoissueBit) != 0;
    ins.predicated = predicated;
    ins.wordOffset = static_cast<uint32_t>(instrOffset_);
    if (info->dstCount != 0) {
      // texkill names the register it tests in the destination slot.
      const Access access = info->opcode == Opcode::TexKill ? Access::Read : Access::Write;
      if (!ParseDst(r, ins.dst, access)) return false;
      ins.hasDst = true;
      if ((ins.dst.type == RegType::Predicate) != (info->opcode == Opcode::Setp)) {
        return Fail("predicate register written by other than setp", instrOffset_);
      }
    }
    unsigned minSrc = info->minSrc;
    unsigned maxSrc = info->maxSrc;
    if (version < V20) {
      minSrc = maxSrc = SourceCountFor1x(*info, out_.type, version);
    } else if (info->opcode == Opcode::Tex) {
      minSrc = maxSrc = 2;  // texld dst, coordinate, sampler
    }
    const size_t reserved = predicated ? 1 : 0;
    while (r.Remaining() > reserved) {
      if (ins.srcCount >= maxSrc) return Fail("too many operands", instrOffset_);
      if (!ParseSrc(r, ins.src[ins.srcCount])) return false;
      ++ins.srcCount;
    }
    if (ins.srcCount < minSrc) return Fail("too few operands", instrOffset_);
    for (unsigned k = 0; k < ins.srcCount; ++k) {
      if (!SourceTypeAllowed(ins.opcode, k, ins.src[k].type)) {
        return Fail("register type not allowed for this operand", instrOffset_);
      }
    }
    if (predicated) {
      if (!ParseSrc(r, ins.predicate)) return false;
      if (ins.predicate.type != RegType::Predicate) return Fail("predicate is not p0", instrOffset_);
    }
    if (!TrackBlocks(ins.opcode)) return false;
    if (!CheckMatrixRows(ins)) return false;
    out_.instructions.push_back(ins);
  }
  if (r.Remaining() != 0) return Fail("length field does not match the operands", instrOffset_);
  return true;
}

bool Parser::TrackBlocks(Opcode op) {
  switch (op) {
    case Opcode::If:
    case Opcode::Ifc:
      blocks_.push_back(Block::If);
      return true;
    case Opcode::Loop:
      blocks_.push_back(Block::Loop);
      return true;
    case Opcode::Rep:
      blocks_.push_back(Block::Rep);
      return true;
    case Opcode::Else:
      if (blocks_.empty() || blocks_.back() != Block::If) return Fail("else without if", instrOffset_);
      blocks_.back() = Block::Else;
      return true;
    case Opcode::EndIf:
      if (blocks_.empty() || (blocks_.back() != Block::If && blocks_.back() != Block::Else)) {
        return Fail("endif without if", instrOffset_);
      }
      blocks_.pop_back();
      return true;
    case Opcode::EndLoop:
    case Opcode::EndRep: {
      const Block want = op == Opcode::EndLoop ? Block::Loop : Block::Rep;
      if (blocks_.empty() || blocks_.back() != want) return Fail("unbalanced loop end", instrOffset_);
      blocks_.pop_back();
      return true;
    }
    case Opcode::Break:
    case Opcode::BreakC:
    case Opcode::BreakP:
      for (Block b : blocks_) {
        if (b == Block::Loop || b == Block::Rep) return true;
      }
      return Fail("break outside a loop", instrOffset_);
    case Opcode::Label:
      if (!blocks_.empty()) return Fail("label inside a block", instrOffset_);
      return true;
    case Opcode::Ret:
      // A ret inside a block returns early; at depth 0 it closes the routine.
      return true;
    default:
      return true;
  }
}

// m4x4 and its kin read consecutive registers after the one named.
bool Parser::CheckMatrixRows(const Instruction& ins) {
  unsigned rows = 0;
  switch (ins.opcode) {
    case Opcode::M4x4: case Opcode::M3x4: rows = 4; break;
    case Opcode::M4x3: case Opcode::M3x3: rows = 3; break;
    case Opcode::M3x2: rows = 2; break;
    default: return true;
  }
  const SrcParam& m = ins.src[1];
  if (m.modifier != SrcMod::None || m.swizzle != kIdentitySwizzle) {
    return Fail("matrix operand with swizzle or modifier", instrOffset_);
  }
  const uint32_t count = RegisterCount(out_.type, out_.version(), m.type);
  if (m.number + rows > count) return Fail("matrix rows run past the register file", instrOffset_);
  for (unsigned row = 1; row < rows; ++row) MarkUsed(m.type, m.number + row);
  return true;
}

bool Parser::CheckRegister(RegType type, uint32_t number, Access access, size_t offset) {
  if (static_cast<unsigned>(type) >= kRegTypeCount ||
      !RegisterAccessAllowed(out_.type, out_.version(), type, access)) {
    return Fail("register type not allowed here", offset);
  }
  if (number >= RegisterCount(out_.type, out_.version(), type)) {
    return Fail("register number out of range", offset);
  }
  return true;
}

bool Parser::ParseRelative(ParamReader& r, RegType& type, uint32_t& number, uint8_t& component) {
  const size_t at = r.Position();
  uint32_t token = 0;
  if (!r.Next(token)) return Fail("relative address token missing", at);
  if ((token & kParamBit) == 0) return Fail("relative address token without bit 31", at);
  type = RegisterTypeOf(token);
  number = token & kRegNumberMask;
  const bool addr = type == RegType::AddrOrTexture && out_.type == ShaderType::Vertex;
  if (!addr && type != RegType::Loop) return Fail("relative address is not a0 or aL", at);
  if (!CheckRegister(type, number, Access::Read, at)) return false;
  component = static_cast<uint8_t>(((token & kSwizzleMask) >> kSwizzleShift) & 3);
  MarkUsed(type, number);
  return true;
}

bool Parser::ParseDst(ParamReader& r, DstParam& dst, Access access) {
  const size_t at = r.Position();
  uint32_t token = 0;
  if (!r.Next(token)) return Fail("destination missing", at);
  if ((token & kParamBit) == 0) return Fail("destination token without bit 31", at);
  if (token & 0x0000C000u) return Fail("reserved destination bits set", at);
  dst.type = RegisterTypeOf(token);
  dst.number = token & kRegNumberMask;
  dst.writeMask = static_cast<uint8_t>((token & kWriteMaskMask) >> kWriteMaskShift);
  const uint8_t mods = static_cast<uint8_t>((token & kResultModMask) >> kResultModShift);
  if (mods & ~(kResultSaturate | kResultPartialPrecision | kResultCentroid)) {
    return Fail("unknown result modifier", at);
  }
  dst.saturate = (mods & kResultSaturate) != 0;
  dst.partialPrecision = (mods & kResultPartialPrecision) != 0;
  dst.centroid = (mods & kResultCentroid) != 0;
  const uint32_t shift = (token & kShiftScaleMask) >> kShiftScaleShift;
  dst.shift = static_cast<int8_t>(shift >= 8 ? static_cast<int>(shift) - 16 : static_cast<int>(shift));
  if (dst.shift != 0 && (out_.type != ShaderType::Pixel || out_.version() >= V20)) {
    return Fail("shift scale outside ps 1.x", at);
  }
  if (dst.shift > 3 || dst.shift < -3) return Fail("shift scale out of range", at);
  if (dst.writeMask == 0) return Fail("empty write mask", at);
  if (!CheckRegister(dst.type, dst.number, access, at)) return false;
  if (token & kRelativeBit) {
    if (out_.type != ShaderType::Vertex || out_.version() < V30 ||
        dst.type != RegType::TexCrdOrOutput) {
      return Fail("relative destination not allowed", at);
    }
    dst.relative = true;
    if (!ParseRelative(r, dst.relType, dst.relNumber, dst.relComponent)) return false;
  }
  if (access != Access::Declare) MarkUsed(dst.type, dst.number);
  return true;
}

bool Parser::ParseSrc(ParamReader& r, SrcParam& src) {
  const size_t at = r.Position();
  uint32_t token = 0;
  if (!r.Next(token)) return Fail("source missing", at);
  if ((token & kParamBit) == 0) return Fail("source token without bit 31", at);
  if (token & 0x0000C000u) return Fail("reserved source bits set", at);
  src.type = RegisterTypeOf(token);
  src.number = token & kRegNumberMask;
  src.swizzle = static_cast<uint8_t>((token & kSwizzleMask) >> kSwizzleShift);
  const uint32_t mod = (token & kSrcModMask) >> kSrcModShift;
  if (mod > static_cast<uint32_t>(SrcMod::Not)) return Fail("unknown source modifier", at);
  src.modifier = static_cast<SrcMod>(mod);
  const bool ps1x = out_.type == ShaderType::Pixel && out_.version() < V20;
  switch (src.modifier) {
    case SrcMod::None:
    case SrcMod::Negate:
      break;
    case SrcMod::Bias:
    case SrcMod::BiasNegate:
    case SrcMod::Sign:
    case SrcMod::SignNegate:
    case SrcMod::Complement:
      if (!ps1x) return Fail("ps 1.x source modifier outside ps 1.x", at);
      break;
    case SrcMod::X2:
    case SrcMod::X2Negate:
    case SrcMod::DivideZ:
    case SrcMod::DivideW:
      if (!ps1x || out_.version() < V14) return Fail("ps 1.4 source modifier outside ps 1.4", at);
      break;
    case SrcMod::Abs:
    case SrcMod::AbsNegate:
      if (out_.version() < V20) return Fail("abs modifier before 2.0", at);
      break;
    case SrcMod::Not:
      if (src.type != RegType::Predicate && src.type != RegType::ConstBool) {
        return Fail("logical not on a non-boolean register", at);
      }
      break;
  }
  if (!CheckRegister(src.type, src.number, Access::Read, at)) return false;
  if (token & kRelativeBit) {
    const bool vs = out_.type == ShaderType::Vertex;
    const bool sm3ps = !vs && out_.version() >= V30;
    if (!(vs && src.type == RegType::Const) && !(sm3ps && src.type == RegType::Input) &&
        !(vs && out_.version() >= V30 && src.type == RegType::Input)) {
      return Fail("relative addressing not allowed here", at);
    }
    src.relative = true;
    if (out_.version() < V20) {
      src.relType = RegType::AddrOrTexture;  // vs 1.1: always a0.x, no extra token
      src.relNumber = 0;
      src.relComponent = 0;
      MarkUsed(RegType::AddrOrTexture, 0);
    } else if (!ParseRelative(r, src.relType, src.relNumber, src.relComponent)) {
      return false;
    }
    if (src.type == RegType::Const) out_.relativeConst = true;
  }
  MarkUsed(src.type, src.number);
  return true;
}

bool Parser::ParseDcl(ParamReader& r) {
  const size_t at = r.Position();
  uint32_t usageToken = 0;
  if (!r.Next(usageToken)) return Fail("declaration token missing", at);
  if ((usageToken & kParamBit) == 0) return Fail("declaration token without bit 31", at);
  Declaration d;
  if (!ParseDst(r, d.reg, Access::Declare)) return false;
  const uint32_t usage = usageToken & kDclUsageMask;
  const uint32_t textureType = (usageToken & kDclTextureTypeMask) >> kDclTextureTypeShift;
  d.usageIndex = (usageToken & kDclUsageIndexMask) >> kDclUsageIndexShift;
  if (d.reg.type == RegType::Sampler) {
    if (textureType != 2 && textureType != 3 && textureType != 4) {
      return Fail("sampler declared with an unknown texture type", at);
    }
    d.textureType = static_cast<TextureType>(textureType);
  } else {
    if (textureType != 0) return Fail("texture type on a non-sampler declaration", at);
    if (usage >= kUsageCount) return Fail("unknown declaration usage", at);
    d.usage = static_cast<Usage>(usage);
    // Before 3.0 a pixel shader's v# and t# carry their meaning in the file.
    if (out_.type == ShaderType::Pixel && out_.version() < V30) {
      d.usage = d.reg.type == RegType::Input ? Usage::Color : Usage::TexCoord;
      d.usageIndex = d.reg.number;
    }
  }
  if (out_.FindDeclaration(d.reg.type, d.reg.number) != nullptr) {
    return Fail("register declared twice", at);
  }
  // Semantics name attributes and varyings, so each may appear once per file.
  // vPos and vFace are told apart by register number, not usage.
  if (d.reg.type != RegType::Sampler && d.reg.type != RegType::MiscType) {
    for (const Declaration& other : out_.declarations) {
      if (other.reg.type == d.reg.type && other.usage == d.usage && other.usageIndex == d.usageIndex) {
        return Fail("semantic declared twice", at);
      }
    }
  }
  out_.declarations.push_back(d);
  return true;
}

bool Parser::ParseDef(ParamReader& r, Opcode op) {
  const size_t at = r.Position();
  uint32_t token = 0;
  if (!r.Next(token)) return Fail("def destination missing", at);
  if ((token & kParamBit) == 0) return Fail("def destination without bit 31", at);
  ConstantDef def;
  def.type = RegisterTypeOf(token);
  def.number = token & kRegNumberMask;
  const RegType want = op == Opcode::Def ? RegType::Const
                       : op == Opcode::DefI ? RegType::ConstInt
                                            : RegType::ConstBool;
  if (def.type != want) return Fail("def of the wrong register file", at);
  if (def.number >= RegisterCount(out_.type, out_.version(), def.type)) {
    return Fail("register number out of range", at);
  }
  const unsigned values = op == Opcode::DefB ? 1 : 4;
  for (unsigned i = 0; i < values; ++i) {
    if (!r.Next(def.bits[i])) return Fail("def value missing", r.Position());
  }
  for (const ConstantDef& other : out_.constants) {
    if (other.type == def.type && other.number == def.number) return Fail("constant defined twice", at);
  }
  out_.constants.push_back(def);
  return true;
}

bool Parser::CheckDeclaredInputs() {
  const ShaderType type = out_.type;
  const uint16_t version = out_.version();
  auto requireDcl = [&](RegType reg) {
    const auto& bits = out_.used[static_cast<unsigned>(reg)];
    for (uint32_t n = 0; n < kMaxRegisterNumber; ++n) {
      if (bits.test(n) && out_.FindDeclaration(reg, n) == nullptr) {
        return Fail("register used without a declaration", pos_);
      }
    }
    return true;
  };
  if (type == ShaderType::Vertex) {
    if (!requireDcl(RegType::Input)) return false;
    if (version >= V30 && (!requireDcl(RegType::TexCrdOrOutput) || !requireDcl(RegType::Sampler))) {
      return false;
    }
    return true;
  }
  if (version >= V20) {
    if (!requireDcl(RegType::Input) || !requireDcl(RegType::Sampler)) return false;
    if (version < V30 && !requireDcl(RegType::AddrOrTexture)) return false;
  }
  return true;
}

}  // namespace

HRESULT ParseShader(const uint32_t* words, size_t maxWords, Program& out, std::string* error) noexcept {
  if (words == nullptr) {
    if (error) *error = "no token words";
    return E_INVALIDARG;
  }
  try {
    out = Program{};
    if (maxWords == 0) {
      if (error) *error = "empty token stream";
      return kInvalidShader;
    }
    Parser parser(words, maxWords, out);
    if (!parser.Run()) {
      if (error) {
        *error = std::string(parser.failure.reason) + " at word " + std::to_string(parser.failure.offset);
      }
      out = Program{};
      return kInvalidShader;
    }
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace ossiant::d3d9::shader
