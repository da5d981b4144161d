// The project's own automation scripts (tests/scripts/*.txt), run headless inside the page, their
// dumps and screenshots checked by the same Python checkers as the native runs. Where the native
// build is there too (build/app/tidetail), each script also runs natively and the two dumps of
// its end are compared.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { OUT, ROOT, openBrowser, openPhone } from './harness.mjs';

// Each run as tests/app/CMakeLists.txt runs it natively: the script, the extra command line, and
// the checker's command line (paths relative to the run's folder).
const RUNS = [
  { name: 'demo', script: 'demo.txt', args: ['--scene', 'Demo'],
    checks: [['check_demo.py', 'out/test/demo.json', 'out/test/demo-net.png']], dump: 'out/test/demo.json' },
  { name: 'run', script: 'run.txt', args: [],
    checks: [['check_run.py', 'out/test/run.json', 'out/test/run-start.png', 'out/test/run-net.png', 'out/test/run-seated.png'],
      ['check_finish.py', 'out/test/run-tap.json', 'out/test/run.json']], dump: 'out/test/run.json' },
  { name: 'rewards', script: 'rewards.txt', args: [],
    checks: [['check_rewards.py', 'out/rewards/prize-scene.json', 'out/rewards/rewards.json', 'out/rewards/win.png',
      'out/rewards/prize.png', 'out/rewards/shells-done.png']], dump: 'out/rewards/rewards.json' },
  { name: 'journey', script: 'journey.txt', args: [], checks: [['check_journey.py', 'out/journey']] },
  { name: 'settings', script: 'settings.txt', args: [], checks: [], dump: 'out/test/settings.json',
    verify: (folder) => {
      const prefs = JSON.parse(readFileSync(join(folder, 'out/test/settings.json'), 'utf8')).prefs;
      assert.equal(prefs.VIBRATE, 0);
      assert.equal(prefs.SOUND, 0);
    } },
  { name: 'autoplay', script: null, args: ['--autoplay', '--dump-state', 'out/test/autoplay.json'], stdout: 'out/test/autoplay.txt',
    checks: [['check_autoplay.py', 'out/test/autoplay.txt', 'out/test/autoplay.json']], dump: 'out/test/autoplay.json' },
];
const NATIVE = join(ROOT, 'build/app/tidetail');
const OUT_FOLDERS = ['/out', '/out/test', '/out/rewards', '/out/journey', '/out/screens'];

let session;
before(async () => { session = await openBrowser(); });
after(async () => { if (session) await session.close(); });

// Every file under `folder` of the page's file system, as [path, bytes].
async function pageFiles(page, folder) {
  const files = await page.evaluate((root) => {
    const out = [];
    const walk = (path) => {
      for (const name of FS.readdir(path)) {
        if (name === '.' || name === '..') continue;
        const full = path + '/' + name;
        if (FS.isDir(FS.stat(full).mode)) walk(full);
        else out.push([full, Array.from(FS.readFile(full))]);
      }
    };
    walk(root);
    return out;
  }, folder);
  return files.map(([path, bytes]) => [path, Buffer.from(bytes)]);
}

function check(run, folder) {
  for (const [checker, ...args] of run.checks) {
    execFileSync('python3', [join(ROOT, 'tests/scripts', checker), ...args], { cwd: folder, stdio: 'pipe' });
  }
  if (run.verify) run.verify(folder);
}

// The dump without what differs between the two builds by nature: the log lines naming the data
// folder (a path of each machine) and the GL renderer, and the debug lines (below).
function comparable(dump) {
  dump.services.log = dump.services.log.filter((line) => line.level !== 'debug');
  for (const line of dump.services.log) {
    if (/^(data directory|render): /.test(line.text)) line.text = line.text.split(':')[0];
  }
  return dump;
}

// Compares two dumps. Everything the game decided (scenes, screens, labels, prefs, files, the
// services' records, every integer) must be equal; positions and other fractions within a
// hundred-thousandth; debug log lines are left out. The two builds' C libraries (glibc natively,
// musl in WebAssembly) may round a trigonometric result differently in its last bit, which the
// tail's chain of bones carries into the seventh digit of their positions and into the finish
// camera's debug lines that track the tail's end.
function near(a, b) {
  return Number.isInteger(a) && Number.isInteger(b) ? a === b : Math.abs(a - b) <= 1e-5 * Math.max(1, Math.abs(a));
}
function differences(a, b, path = '', out = []) {
  if (out.length > 20) return out;
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null)) {
    out.push(path);
  } else if (Array.isArray(a)) {
    if (a.length !== b.length) out.push(`${path} (length ${a.length} against ${b.length})`);
    else a.forEach((v, i) => differences(v, b[i], `${path}[${i}]`, out));
  } else if (a && typeof a === 'object') {
    for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
      if (!(key in a) || !(key in b)) out.push(`${path}/${key}`);
      else differences(a[key], b[key], `${path}/${key}`, out);
    }
  } else if (typeof a === 'number' ? !near(a, b) : a !== b) {
    out.push(`${path}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`);
  }
  return out;
}

for (const run of RUNS) {
  test(`${run.name}: the script runs in the page and passes its checks`, async () => {
    const folder = join(OUT, 'scripts', run.name);
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(folder, { recursive: true });
    const files = {};
    for (const f of OUT_FOLDERS) files[f + '/.keep'] = '';
    const args = ['--headless', '--data-dir', '/run-data', ...run.args];
    if (run.script) {
      files['/tests/scripts/' + run.script] = readFileSync(join(ROOT, 'tests/scripts', run.script), 'utf8');
      args.push('--script', 'tests/scripts/' + run.script);
    }
    const log = [];
    const phone = await openPhone(session, { test: { args, files }, log });
    const printed = [];
    phone.page.on('console', (m) => { if (m.type() === 'log') printed.push(m.text()); });
    const started = Date.now();
    await phone.page.goto(session.url);
    await phone.page.waitForFunction(() => window.tidetailPage.state === 'finished', { timeout: 240000, polling: 250 });
    const seconds = (Date.now() - started) / 1000;
    const code = await phone.page.evaluate(() => window.tidetailPage.exitCode);
    for (const [path, bytes] of await pageFiles(phone.page, '/out')) {
      if (path.endsWith('/.keep')) continue;
      mkdirSync(dirname(join(folder, path)), { recursive: true });
      writeFileSync(join(folder, path), bytes);
    }
    if (run.stdout) writeFileSync(join(folder, run.stdout), printed.join('\n') + '\n');
    writeFileSync(join(folder, 'console.txt'), log.join('\n') + '\n');
    await phone.page.close();
    assert.equal(code, 0, `exit code ${code}; console in ${join(folder, 'console.txt')}`);
    check(run, folder);
    writeFileSync(join(folder, 'seconds.txt'), `${seconds}\n`);

    if (run.dump && existsSync(NATIVE)) {
      const native = join(OUT, 'scripts-native', run.name);
      rmSync(native, { recursive: true, force: true });
      for (const f of OUT_FOLDERS) mkdirSync(join(native, f), { recursive: true });
      const nativeArgs = ['--headless', '--data-dir', join(native, 'run-data'), '--content', join(ROOT, 'assets'), ...run.args];
      if (run.script) nativeArgs.push('--script', join(ROOT, 'tests/scripts', run.script));
      const stdout = execFileSync(NATIVE, nativeArgs, { cwd: native, stdio: ['ignore', 'pipe', 'pipe'] });
      if (run.stdout) writeFileSync(join(native, run.stdout), stdout);
      const web = comparable(JSON.parse(readFileSync(join(folder, run.dump), 'utf8')));
      const here = comparable(JSON.parse(readFileSync(join(native, run.dump), 'utf8')));
      assert.deepEqual(differences(web, here), [], `the web and native dumps of ${run.name} differ`);
    }
  });
}
