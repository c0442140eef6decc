// Shortens the names inside the browser build's JavaScript (build/web/stackfall.js), which emcc
// leaves whole when no closure compiler is there: every variable and function of the module's
// factory gets a short name; nothing at the top level (createStackfall) and no property is renamed,
// and a scope that could read names at run time (eval, with) is left as it is. The parser is
// Debian's acorn, the renaming emscripten's own terser (the link uses both).
//   node shorten_js_names.js TERSER_JS FILE.js      (rewrites FILE.js)
'use strict';
const fs = require('fs');
const acorn = require('acorn');
const terser = require(process.argv[2]);

const file = process.argv[3];
const ast = terser.AST_Node.from_mozilla_ast(acorn.parse(fs.readFileSync(file, 'utf8'), { ecmaVersion: 2020 }));
ast.figure_out_scope({});
ast.compute_char_frequency({});
ast.mangle_names({});
fs.writeFileSync(file, ast.print_to_string({ beautify: false }));
