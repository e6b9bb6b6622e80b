'use strict';
// Checks the extension as unpacked from its .vsix:
//   node check_extension.js EXTENSION_DIR DEV_NODE_MODULES FIXTURE WORK_DIR [SERVER]
// EXTENSION_DIR is the .vsix's extension/ folder; DEV_NODE_MODULES the build
// copy's node_modules, which holds the devDependencies vscode-textmate and
// vscode-oniguruma; FIXTURE lines in the shape of real definition files;
// WORK_DIR a folder for scratch files; SERVER, when the .vsix was made with
// a server, the file that was put in it.

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const { createRequire } = require('node:module');
const path = require('node:path');
const { test } = require('node:test');

if (process.argv.length < 6) {
    console.error('usage: node check_extension.js EXTENSION_DIR DEV_NODE_MODULES FIXTURE WORK_DIR [SERVER]');
    process.exit(2);
}
const [extensionDir, devModules, fixturePath, workDir, shippedServer] = process.argv.slice(2).map((a) => path.resolve(a));
const manifest = JSON.parse(fs.readFileSync(path.join(extensionDir, 'package.json'), 'utf8'));
const extensionRequire = createRequire(path.join(extensionDir, 'package.json'));

// --- Which files open as the language ---------------------------------------

test('the language claims the item and combination files of a mod in any letter case, and no others', () => {
    const language = manifest.contributes.languages.find((l) => l.id === 'stranded2-inf');
    assert.ok(language, 'no language stranded2-inf');
    // The glob library the client itself ships; matching is case-sensitive
    // here, as VS Code's is on some platforms.
    const clientRequire = createRequire(extensionRequire.resolve('vscode-languageclient/package.json'));
    const minimatch = clientRequire('minimatch');
    const claims = (file) => language.filenamePatterns.some((p) => minimatch(file, p));
    const cases = [
        ['mymod/sys/items.inf', true],
        ['Stranded II/sys/items_tools.inf', true],
        ['mods/Stranded II/SYS/ITEMS_TOOLS.INF', true],
        ['mods/x/Sys/Items.Inf', true],
        ['mymod/sys/combinations.inf', true],
        ['mymod/sys/combinations_food.inf', true],
        ['MYMOD/SYS/COMBINATIONS.INF', true],
        ['Mod/Sys/Combinations_Food.Inf', true],
        ['mymod/sys/objects.inf', false],
        ['mymod/sys/items.txt', false],
        ['mymod/sys/items.inf.bak', false],
        ['mymod/maps/items.inf', false],
        ['mymod/sys/gfx/items.inf', false],
        ['mymod/items.inf', false],
    ];
    for (const [file, expected] of cases) assert.equal(claims(file), expected, file);
});

// --- The grammar, on lines shaped as real files are ----------------------------

async function tokenizeFixture() {
    const textmate = require(path.join(devModules, 'vscode-textmate'));
    const oniguruma = require(path.join(devModules, 'vscode-oniguruma'));
    const wasm = fs.readFileSync(path.join(devModules, 'vscode-oniguruma', 'release', 'onig.wasm'));
    await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
    const contribution = manifest.contributes.grammars.find((g) => g.language === 'stranded2-inf');
    const grammarPath = path.join(extensionDir, contribution.path);
    const registry = new textmate.Registry({
        onigLib: Promise.resolve({
            createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
            createOnigString: (text) => new oniguruma.OnigString(text),
        }),
        loadGrammar: async (scopeName) =>
            scopeName === contribution.scopeName
                ? textmate.parseRawGrammar(fs.readFileSync(grammarPath, 'utf8'), grammarPath)
                : null,
    });
    const grammar = await registry.loadGrammar(contribution.scopeName);
    assert.ok(grammar, `no grammar for ${contribution.scopeName}`);
    let state = textmate.INITIAL;
    const lines = [];
    // VS Code hands the grammar lines without their ends, CR LF or LF.
    for (const text of fs.readFileSync(fixturePath, 'utf8').split(/\r?\n/)) {
        const result = grammar.tokenizeLine(text, state);
        state = result.ruleStack;
        lines.push({
            text,
            tokens: result.tokens.map((t) => ({ text: text.slice(t.startIndex, t.endIndex), scopes: t.scopes })),
        });
    }
    return lines;
}

// The scopes of the token that is exactly `token` on the first fixture line
// that is exactly `line`.
function scopesOf(lines, line, token) {
    const found = lines.find((l) => l.text === line);
    assert.ok(found, `the fixture has no line ${JSON.stringify(line)}`);
    const t = found.tokens.find((candidate) => candidate.text === token);
    assert.ok(t, `no token ${JSON.stringify(token)} in ${JSON.stringify(line)}: ` +
        JSON.stringify(found.tokens.map((x) => x.text)));
    return t.scopes;
}

const has = (scopes, prefix) => scopes.some((s) => s === prefix || s.startsWith(prefix + '.'));

test('the grammar colours the fixture as expected', async () => {
    const lines = await tokenizeFixture();
    // [line, token, scope it has (or a prefix of it), scope it must not have]
    const cases = [
        ['### Tools', '### Tools', 'comment.line.number-sign', null],
        ['### the needle, from item 41 of items_tools.inf', '### the needle, from item 41 of items_tools.inf', 'comment', 'constant.numeric'],
        ['id=41', 'id', 'keyword.other.key.id', null],
        ['id=41', '=', 'punctuation.separator.key-value', null],
        ['id=41', '41', 'constant.numeric.integer', null],
        ['name=Bone Needle', 'name', 'keyword.other.key.name', null],
        ['name=Bone Needle', 'Bone Needle', 'string', null],
        ['icon=gfx\\needle.bmp', 'gfx\\needle.bmp', 'string', null],
        ['info=A needle carved from bone. Good for mending nets.', 'A needle carved from bone. Good for mending nets.', 'string', null],
        ['editor=0', 'editor', 'keyword.other.key.editor', null],
        ['editor=0', '0', 'string', 'constant.numeric'],
        // The game's other keys are keys, but none kettrow reads.
        ['group=tool', 'group', 'variable.other.key', 'keyword'],
        ['weight=40', 'weight', 'variable.other.key', 'keyword'],
        ['genname=Bone Needle', 'genname', 'variable.other.key', 'keyword'],
        ['genname=Bone Needle', 'Bone Needle', 'source.stranded2-inf', 'string'],
        ['combi=end', 'combi', 'variable.other.key', 'keyword'],
        // Keys count as written, at the start of the line.
        ['ID=42', 'ID', 'variable.other.key', 'keyword'],
        ['ID=42', '42', 'source.stranded2-inf', 'constant.numeric'],
        [' id=43', ' id=43', 'source.stranded2-inf', 'keyword'],
        [' info=indented, so no key', ' info=indented, so no key', 'source.stranded2-inf', 'keyword'],
        // Only a line's start makes a comment.
        ['name=Needle #2 ### spare', 'Needle #2 ### spare', 'string', 'comment'],
        ['model=gfx\\needle#2.b3d', 'gfx\\needle#2.b3d', 'source.stranded2-inf', 'comment'],
        // Combinations.
        ['combi=start', 'combi', 'keyword.other.key.combi', null],
        ['combi=start', 'start', 'constant.language', null],
        ['id=needle', 'id', 'keyword.other.key.id', null],
        ['id=needle', 'needle', 'string', 'constant.numeric'],
        ['req=12,2', 'req', 'keyword.other.key.req', null],
        ['req=12,2', '12', 'constant.numeric.integer', null],
        ['req=12,2', ',', 'punctuation.separator', null],
        ['req=12,2', '2', 'constant.numeric.integer', null],
        ['req=17,2,stay', 'stay', 'storage.modifier.stay', 'constant.numeric'],
        ['req=17,2,stay', '17', 'constant.numeric.integer', null],
        ['gen=41,1', 'gen', 'keyword.other.key.gen', null],
        ['gen=41,1', '41', 'constant.numeric.integer', null],
        // Scripts: one embedded region, with nothing of ours inside.
        ['script=start', 'script', 'meta.script', null],
        ['\ton:use {', '\ton:use {', 'meta.embedded.block', 'variable.other.key'],
        ['\t\tif (playergotitem(41)>0){', '\t\tif (playergotitem(41)>0){', 'meta.embedded.block', 'constant.numeric'],
        ['\t\t\tmsg "You mend the net.",4;', '\t\t\tmsg "You mend the net.",4;', 'meta.embedded.block', 'string'],
        ['\tmsg "A needle!",4;', '\tmsg "A needle!",4;', 'meta.embedded.block', 'string'],
        ['script=end', 'end', 'constant.language', null],
    ];
    for (const [line, token, want, notWant] of cases) {
        const scopes = scopesOf(lines, line, token);
        const where = `${JSON.stringify(token)} in ${JSON.stringify(line)}: ${scopes.join(' ')}`;
        assert.equal(scopes[0], 'source.stranded2-inf', where);
        assert.ok(has(scopes, want), `expected ${want}: ${where}`);
        if (notWant) assert.ok(!has(scopes, notWant), `expected no ${notWant}: ${where}`);
    }
    // The block ends at script=end: the lines after it are keys again.
    const after = lines.slice(lines.findIndex((l) => l.text === 'script=end') + 1);
    const idAfter = after.find((l) => l.text === 'ID=42');
    assert.ok(idAfter.tokens.every((t) => !has(t.scopes, 'meta.embedded')), 'ID=42 is still inside the script');
    const last = lines.filter((l) => l.text === 'combi=end').pop();
    assert.ok(last.tokens.every((t) => !has(t.scopes, 'meta.script')), 'combi=end is still inside the script');
});

// --- The client ------------------------------------------------------------------

test('the client loads from what the package holds', () => {
    assert.equal(manifest.main, './extension.js');
    execFileSync(process.execPath, ['--check', path.join(extensionDir, 'extension.js')]);
    // What extension.js requires, but for VS Code's own module.
    const source = fs.readFileSync(path.join(extensionDir, 'extension.js'), 'utf8');
    const required = [...source.matchAll(/require\('([^']+)'\)/g)].map((m) => m[1]);
    assert.ok(required.includes('vscode-languageclient/node'), 'extension.js does not use vscode-languageclient/node');
    for (const name of required.filter((n) => n !== 'vscode'))
        assert.doesNotThrow(() => extensionRequire.resolve(name.startsWith('.') ? path.join(extensionDir, name) : name), name);
    const client = JSON.parse(fs.readFileSync(extensionRequire.resolve('vscode-languageclient/package.json'), 'utf8'));
    assert.equal(client.version, manifest.dependencies['vscode-languageclient']);
});

// --- Where the program is found --------------------------------------------------

const { findServer } = require(path.join(extensionDir, 'find-server.js'));

function makeProgram(file, mode = 0o755) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, '#!/bin/sh\necho "$0 $*"\n');
    fs.chmodSync(file, mode);
    return file;
}

test('the program is looked for in the setting, then the extension, then PATH', () => {
    const root = fs.mkdtempSync(path.join(workDir, 'find-'));
    const at = (...parts) => path.join(root, ...parts);
    const shipped = makeProgram(at('with-server', 'server', 'kettrow'));
    fs.mkdirSync(at('without-server'));
    const onPath = makeProgram(at('bin', 'kettrow'));
    makeProgram(at('not-executable', 'kettrow'), 0o644);
    const own = makeProgram(at('own', 'my-kettrow'));
    const inHome = makeProgram(at('home', 'bin', 'kettrow'));
    const PATH = [at('not-executable'), '', at('bin'), at('own')].join(':');

    const cases = [
        // [what, arguments, the program found (or undefined), from]
        ['shipped first', { extensionPath: at('with-server') }, shipped, 'extension'],
        ['then PATH, past a kettrow that cannot run', { extensionPath: at('without-server') }, onPath, 'PATH'],
        ['the setting before the shipped one', { setting: own, extensionPath: at('with-server') }, own, 'setting'],
        ['a blank setting is none', { setting: '  ', extensionPath: at('with-server') }, shipped, 'extension'],
        ['a name in the setting, on PATH', { setting: 'my-kettrow', extensionPath: at('with-server') }, own, 'setting'],
        ['a relative setting, from the first folder', { setting: 'own/my-kettrow', baseFolder: root, extensionPath: at('with-server') }, own, 'setting'],
        ['~/ in the setting', { setting: '~/bin/kettrow', home: at('home'), extensionPath: at('with-server') }, inHome, 'setting'],
        ['a setting naming no program: no other', { setting: at('missing', 'kettrow'), extensionPath: at('with-server') }, undefined],
        ['a setting naming a file that cannot run', { setting: at('not-executable', 'kettrow'), extensionPath: at('with-server') }, undefined],
        ['a name in the setting not on PATH', { setting: 'kettrow-nowhere', extensionPath: at('with-server') }, undefined],
        ['nowhere', { extensionPath: at('without-server'), env: { PATH: at('not-executable') } }, undefined],
    ];
    for (const [what, args, expected, from] of cases) {
        const found = findServer({ platform: 'linux', env: { PATH }, ...args });
        assert.equal(found.command, expected, what);
        if (expected !== undefined) {
            assert.equal(found.from, from, what);
            continue;
        }
        // The message names the setting and what was tried.
        assert.match(found.problem, /kettrow\.path/, what);
        if (args.setting) assert.ok(found.problem.includes(args.setting.trim()), `${what}: ${found.problem}`);
        else assert.ok(found.problem.includes(path.join(args.extensionPath, 'server', 'kettrow')) &&
            found.problem.includes('PATH'), `${what}: ${found.problem}`);
    }
});

// The platform the package is for: a win32-x64 package is checked here as
// the client finds its server on Windows, and the program run under Wine.
const serverPlatform = process.env.KETTROW_SERVER_PLATFORM || process.platform;

if (shippedServer) test('a server put in the package is found there and runs', () => {
    const found = findServer({ extensionPath: extensionDir, env: { PATH: '' }, platform: serverPlatform });
    assert.equal(found.command, path.join(extensionDir, 'server', serverPlatform === 'win32' ? 'kettrow.exe' : 'kettrow'));
    assert.equal(found.from, 'extension');
    assert.deepEqual(fs.readFileSync(found.command), fs.readFileSync(shippedServer));
    if (serverPlatform === 'win32' && process.platform !== 'win32') {
        assert.ok(process.env.KETTROW_WINE, 'KETTROW_WINE names no way to run the Windows program');
        assert.match(execFileSync(process.env.KETTROW_WINE, [found.command, '--version'], { encoding: 'utf8' }),
            /^kettrow \d/);
    } else {
        assert.match(execFileSync(found.command, ['--lsp', '--stdio'], { encoding: 'utf8' }), /--lsp --stdio/);
    }
});
