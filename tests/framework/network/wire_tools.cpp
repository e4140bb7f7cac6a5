// The tools behind wire_tools.h, run through files in a scratch folder.
#include "tests/framework/network/wire_tools.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace wire_test {
namespace {

namespace fs = std::filesystem;

// Seals, opens, signs and gzips bodies by running short python3 scripts, some of which call the
// openssl and gzip tools. Each public function writes its input into a scratch folder of its own,
// passes keys and paths as arguments, and takes the result from the printed text or from an output
// file. Bodies travel as files because they are binary, while arguments and captured output are
// text. The folder object must live until the last read.
void WriteFile(const fs::path& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// A file that cannot be opened reads as an empty string, with no error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Inside single quotes the shell takes everything literally except the quote itself. That one is
// written by closing, escaping and reopening: it's becomes 'it'\''s'. The scripts are full of
// quotes and line breaks and pass through unchanged.
std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a python3 script with arguments; its standard output, or throws with what it said.
std::string Python(const std::string& script, const std::vector<std::string>& args) {
  std::string command = "python3 -c " + Quoted(script);
  for (const std::string& a : args) command += " " + Quoted(a);
  // popen reads standard output only, so the error stream is joined to it to bring a Python
  // traceback into the exception below.
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // Null means that no shell could be started. A missing python3 shows up later as a non-zero exit
  // status.
  if (!pipe) throw std::runtime_error("cannot start python3");
  std::string out;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  // The output is read to its end before this wait, so a script with much to say cannot block on a
  // full pipe.
  if (pclose(pipe) != 0) throw std::runtime_error("the tools failed: " + out);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The key is cut to 32 characters for openssl, while the HMAC takes all of it and covers the
// gzipped bytes. The hash comes back as printed text and the body through the file dst.
const char* const kSeal = R"(
import sys, base64, hmac, hashlib, subprocess
key, iv, src, dst = sys.argv[1:5]
plain = open(src, 'rb').read()
cipher = subprocess.run(['openssl', 'enc', '-aes-256-cbc', '-K', key[:32].encode().hex(), '-iv', iv],
                        input=plain, capture_output=True, check=True).stdout
text = base64.b64encode(bytes.fromhex(iv) + cipher)
body = subprocess.run(['gzip', '-c'], input=text, capture_output=True, check=True).stdout
open(dst, 'wb').write(body)
print(hmac.new(key.encode(), body, hashlib.sha256).hexdigest())
)";

// The 'iv' branch ends before the key is used, which lets IvWithTools pass an empty one.
const char* const kOpen = R"(
import sys, base64, subprocess
key, src, what = sys.argv[1:4]
text = subprocess.run(['gzip', '-dc', src], capture_output=True, check=True).stdout
joined = base64.b64decode(text, validate=True)
iv, cipher = joined[:16], joined[16:]
if what == 'iv':
    print(iv.hex())
else:
    plain = subprocess.run(['openssl', 'enc', '-d', '-aes-256-cbc', '-K', key[:32].encode().hex(), '-iv', iv.hex()],
                           input=cipher, capture_output=True, check=True).stdout
    sys.stdout.write(plain.decode())
)";

const char* const kHmac = R"(
import sys, hmac, hashlib
print(hmac.new(sys.argv[1].encode(), open(sys.argv[2], 'rb').read(), hashlib.sha256).hexdigest())
)";

const char* const kGzip = R"(
import sys, subprocess
open(sys.argv[2], 'wb').write(subprocess.run(['gzip', '-c', sys.argv[1]], capture_output=True, check=True).stdout)
)";

}  // namespace

SealedBody SealWithTools(const std::string& json, const std::string& key, const std::string& ivHex) {
  testing_support::TempDir dir;
  WriteFile(dir.path() / "plain", json);
  SealedBody sealed;
  // The arguments follow the script's order of key, iv, src and dst. The body file exists only
  // once this call has returned.
  sealed.hash = Python(kSeal, {key, ivHex, (dir.path() / "plain").string(), (dir.path() / "body").string()});
  const std::string body = ReadFile(dir.path() / "body");
  sealed.body.assign(body.begin(), body.end());
  return sealed;
}

std::string OpenWithTools(const Bytes& body, const std::string& key) {
  testing_support::TempDir dir;
  WriteFile(dir.path() / "body", std::string(body.begin(), body.end()));
  return Python(kOpen, {key, (dir.path() / "body").string(), "json"});
}

std::string IvWithTools(const Bytes& body) {
  testing_support::TempDir dir;
  WriteFile(dir.path() / "body", std::string(body.begin(), body.end()));
  return Python(kOpen, {"", (dir.path() / "body").string(), "iv"});
}

std::string HmacWithTools(const Bytes& body, const std::string& key) {
  testing_support::TempDir dir;
  WriteFile(dir.path() / "body", std::string(body.begin(), body.end()));
  return Python(kHmac, {key, (dir.path() / "body").string()});
}

Bytes GzipWithTools(const std::string& data) {
  testing_support::TempDir dir;
  WriteFile(dir.path() / "plain", data);
  // The printed text is ignored; a failing gzip still throws, because check=True makes the script
  // exit with an error.
  Python(kGzip, {(dir.path() / "plain").string(), (dir.path() / "gz").string()});
  const std::string gz = ReadFile(dir.path() / "gz");
  return Bytes(gz.begin(), gz.end());
}

}  // namespace wire_test
