// What a wasm file holds: the size of each section and the largest functions of its code, by the
// names of a build linked with --profiling-funcs (or -g2), and the same summed by where the
// functions come from (the C++ library, JSON, the game's folders...).
//   node web/tools/wasm-size.mjs FILE.wasm [TOP]
import { readFileSync } from "node:fs";

const SECTIONS = ["custom", "type", "import", "function", "table", "memory", "global", "export", "start", "element", "code", "data", "datacount"];

function reader(bytes) {
  let at = 0;
  const r = {
    get at() {
      return at;
    },
    set at(v) {
      at = v;
    },
    byte: () => bytes[at++],
    // Unsigned LEB128.
    u32() {
      let result = 0;
      let shift = 0;
      for (;;) {
        const b = bytes[at++];
        result += (b & 0x7f) * 2 ** shift;
        if (!(b & 0x80)) return result;
        shift += 7;
      }
    },
    name() {
      const n = r.u32();
      const s = Buffer.from(bytes.subarray(at, at + n)).toString("utf8");
      at += n;
      return s;
    },
  };
  return r;
}

export function parse(bytes) {
  if (bytes.readUInt32LE(0) !== 0x6d736100) throw new Error("not a wasm file");
  const r = reader(bytes);
  r.at = 8;
  const sections = [];
  let imported = 0;
  const bodies = [];
  const names = new Map();
  while (r.at < bytes.length) {
    const id = r.byte();
    const size = r.u32();
    const start = r.at;
    let label = SECTIONS[id] || `section ${id}`;
    if (id === 0) {
      const name = r.name();
      label = `custom "${name}"`;
      if (name === "name") {
        while (r.at < start + size) {
          const sub = r.byte();
          const subSize = r.u32();
          const subEnd = r.at + subSize;
          if (sub === 1) {
            const count = r.u32();
            for (let i = 0; i < count; i++) {
              const index = r.u32();
              names.set(index, r.name());
            }
          }
          r.at = subEnd;
        }
      }
    } else if (id === 2) {
      const count = r.u32();
      for (let i = 0; i < count; i++) {
        r.name();
        r.name();
        const kind = r.byte();
        if (kind === 0) {
          r.u32();
          imported++;
        } else if (kind === 1) {
          r.byte();
          const flags = r.u32();
          r.u32();
          if (flags & 1) r.u32();
        } else if (kind === 2) {
          const flags = r.u32();
          r.u32();
          if (flags & 1) r.u32();
        } else if (kind === 3) {
          r.byte();
          r.byte();
        } else throw new Error(`import kind ${kind}`);
      }
    } else if (id === 10) {
      const count = r.u32();
      for (let i = 0; i < count; i++) {
        const bodySize = r.u32();
        bodies.push({ index: imported + i, size: bodySize });
        r.at += bodySize;
      }
    }
    sections.push({ label, size });
    r.at = start + size;
  }
  for (const b of bodies) b.name = names.get(b.index) || `function ${b.index}`;
  return { sections, bodies };
}

// Where a function comes from, told by its (demangled) name.
export function origin(name) {
  const rules = [
    [/^engine::Json\b|nlohmann/, "JSON"],
    // A lambda kept in a callback: its call function, named with its return type first.
    [/^(\S+ )?engine::Function</, "callbacks (engine::Function)"],
    [/^std::__2::basic_(i|o)?stringstream|basic_stringbuf|basic_[io]stream|basic_ios|basic_streambuf|ios_base|locale|num_put|num_get|ctype|codecvt|moneypunct|money_|time_put|time_get|numpunct|collate|messages|__num_|__stdinbuf|__stdoutbuf/, "C++ streams and locales"],
    [/^std::__2::(basic_string|char_traits)/, "C++ strings"],
    [/^std::__2::(__function|function)/, "std::function"],
    [/^std::__2::(vector|__split_buffer)/, "std::vector"],
    [/^std::__2::(__tree|map|set|__hash|unordered)/, "std::map/set/hash"],
    [/^std::__2::(__sort|__insertion|__partial|__introsort|__stable|sort|__pop_heap|__sift)/, "std sorting"],
    [/^std::__2::__?(to_chars|__itoa|__d2s|__f2s|__fmt|format)|to_string|ryu|__d2fixed|__d2exp/, "number formatting (to_chars/to_string)"],
    [/^(std::|__cxa|__cxx|__dynamic_cast|operator new|operator delete|__gxx|__cxxabiv1)/, "C++ library (other)"],
    [/^(printf|vfprintf|fprintf|snprintf|vsnprintf|sprintf|fmt_fp|printf_core|pop_arg|fmt_|out|pad|__towrite|__fwrite|fwrite|strtod|strtof|__floatscan|scanf|vfscanf|sscanf|__intscan|decfloat|hexfloat|scanexp|__shgetc|__shlim|frexp|wcrtomb|wctomb)/, "C printf/scanf"],
    [/^(dlmalloc|dlfree|dlrealloc|emmalloc|malloc|free|realloc|calloc|sbrk|emscripten_builtin|internal_memalign|dispose_chunk|try_realloc|prepend_alloc|tmalloc|init_top|init_bins|sys_alloc|change_mparam|__libc)/, "malloc"],
    [/^(mem|str|__mem|__str|__stpcpy|__stpncpy|wmem|wcs|__lctrans|__get_locale|__newlocale|__ctype|isw|tow|btowc|mbr|mbs|wcr|__fdopen|__stdio|fflush|__lock|__unlock|__ofl|fclose|fopen|fread|fseek|ftell|__toread|__uflow|getc|ungetc|puts|fputs|fputc|putc|__overflow|__errno|__syscall|abort|__emscripten|emscripten_|_emscripten|__wasm|stackAlloc|stackSave|stackRestore|__funcs|__cxa_atexit|atexit|exit|_Exit|__time|clock|time|gettimeofday|__clock|__math|sin|cos|tan|exp|log|pow|sqrt|atan|asin|acos|floor|ceil|fmod|round|trunc|scalbn|__rem_pio2|__sin|__cos|__tan|__expo|__log|__pow|fmin|fmax|ldexp|hypot|cbrt|lround|lrint|rint|modf|copysign)/, "C library"],
    [/^(stbi|stbtt|stbir|stbiw|stb_)/, "stb"],
    [/^engine::gl::/, "engine/backend/gl"],
    [/^engine::(al|web)::/, "engine/backend (sound, page)"],
    [/^engine::ui::/, "engine/ui"],
    [/^engine::/, "engine"],
    [/^app::look::/, "app/look"],
    [/^app::platform::/, "app/platform"],
    [/^app::/, "app"],
    [/^game::rules::/, "game/rules"],
    [/^game::expert::/, "game/expert"],
    [/^game::/, "game"],
    [/^(eyelet_|\(anonymous namespace\)::Frame|__original_main|main$)/, "the page's entry points"],
  ];
  // A template of ours instantiated inside std:: belongs to std::, one of std:: inside ours to us:
  // the first name of the function tells.
  for (const [re, label] of rules) if (re.test(name)) return label;
  return "other";
}

function main(file, top) {
  const { sections, bodies } = parse(readFileSync(file));
  const total = sections.reduce((t, s) => t + s.size, 0);
  console.log(`${file}: ${total} bytes in sections`);
  for (const s of sections) console.log(`  ${s.label.padEnd(28)} ${String(s.size).padStart(8)}`);
  const code = bodies.reduce((t, b) => t + b.size, 0);
  console.log(`\n${bodies.length} functions, ${code} bytes of code; by origin:`);
  const byOrigin = new Map();
  for (const b of bodies) {
    const o = origin(b.name);
    const e = byOrigin.get(o) || { size: 0, count: 0 };
    e.size += b.size;
    e.count++;
    byOrigin.set(o, e);
  }
  for (const [o, e] of [...byOrigin].sort((a, b) => b[1].size - a[1].size))
    console.log(`  ${o.padEnd(40)} ${String(e.size).padStart(8)} (${((e.size / code) * 100).toFixed(1)}%, ${e.count} functions)`);
  console.log(`\nthe ${top} largest functions:`);
  for (const b of [...bodies].sort((a, b) => b.size - a.size).slice(0, top))
    console.log(`  ${String(b.size).padStart(7)}  ${b.name.length > 150 ? b.name.slice(0, 150) + "…" : b.name}`);
}

if (process.argv[1] && process.argv[1].endsWith("wasm-size.mjs")) {
  const [file, top = "60"] = process.argv.slice(2);
  if (!file) {
    console.error("usage: node web/tools/wasm-size.mjs FILE.wasm [TOP]");
    process.exit(2);
  }
  main(file, Number(top));
}
