'use strict';
// Where the kettrow program is, in this order: the kettrow.path setting, the
// program shipped inside a platform's .vsix (server/kettrow, or
// server/kettrow.exe on Windows), kettrow on PATH. Kept apart from VS Code so
// that the order can be tried without it.

const fs = require('fs');
const os = require('os');
const path = require('path');

function programName(platform) {
    return platform === 'win32' ? 'kettrow.exe' : 'kettrow';
}

// A file this process may start (Windows has no execute bit to test).
function isProgram(file, platform) {
    try {
        if (!fs.statSync(file).isFile()) return false;
        if (platform !== 'win32') fs.accessSync(file, fs.constants.X_OK);
        return true;
    } catch {
        return false;
    }
}

function searchPath(name, platform, env) {
    // A copy of Windows' environment may spell it Path.
    const list = env.PATH ?? env.Path ?? '';
    const separator = platform === 'win32' ? ';' : ':';
    const names = platform === 'win32' && path.extname(name) === '' ? [name + '.exe'] : [name];
    for (const folder of list.split(separator)) {
        if (folder === '') continue;
        for (const candidateName of names) {
            const candidate = path.join(folder, candidateName);
            if (isProgram(candidate, platform)) return candidate;
        }
    }
    return undefined;
}

// setting: the kettrow.path setting as written; extensionPath: the
// extension's folder; baseFolder: what a relative setting is taken from (the
// first workspace folder).
//
// Returns { command, from } with from one of 'setting', 'extension', 'PATH';
// or { command: undefined, problem } with problem a sentence naming every
// place looked at.
function findServer({
    setting = '',
    extensionPath,
    baseFolder,
    platform = process.platform,
    env = process.env,
    home = os.homedir(),
}) {
    const configured = setting.trim();
    if (configured !== '') {
        if (!/[\\/]/.test(configured)) {
            const onPath = searchPath(configured, platform, env);
            if (onPath) return { command: onPath, from: 'setting' };
            return {
                command: undefined,
                problem: `the setting kettrow.path names "${configured}", which is not a program on PATH`,
            };
        }
        let file = configured.replace(/^~(?=[\\/])/, home);
        if (!path.isAbsolute(file) && baseFolder) file = path.resolve(baseFolder, file);
        if (isProgram(file, platform)) return { command: file, from: 'setting' };
        return {
            command: undefined,
            problem: `the setting kettrow.path names ${file}, which is no program that can be started`,
        };
    }

    const name = programName(platform);
    const shipped = path.join(extensionPath, 'server', name);
    if (isProgram(shipped, platform)) return { command: shipped, from: 'extension' };
    const onPath = searchPath(name, platform, env);
    if (onPath) return { command: onPath, from: 'PATH' };
    return {
        command: undefined,
        problem:
            `the setting kettrow.path is empty, this extension ships no ${shipped}, ` +
            `and no ${name} is on PATH`,
    };
}

module.exports = { findServer };
