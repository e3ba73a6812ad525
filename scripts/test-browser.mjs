// The browser tests, as two runs side by side sharing one stub platform and one web server started
// here: the files on the stub's main platform, one at a time, and the tours, whose every test runs on
// a lane of the stub of its own. Each run's output is printed whole, one after the other, and its
// JSON report written to the folder given (default build/reports) as <project>.json. Exits non-zero
// when either run failed.
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { SERVERS_STARTED, startServers } from '../e2e/servers.mjs';
import { BROWSER_PROJECTS, browserReport } from './browser-projects.mjs';
import { spawnGathered } from './run-lanes.mjs';

async function main(folder = 'build/reports') {
  const stop = await startServers();
  process.env[SERVERS_STARTED] = '1';
  let runs;
  try {
    runs = await Promise.all(
      BROWSER_PROJECTS.map((project) =>
        spawnGathered([
          'npx',
          'vitest',
          'run',
          '--project',
          project,
          '--reporter=default',
          '--reporter=json',
          `--outputFile.json=${browserReport(folder, project)}`,
        ]),
      ),
    );
  } finally {
    await stop();
  }
  for (const run of runs) process.stdout.write(run.text);
  return runs.every((run) => run.status === 0);
}

if (fileURLToPath(import.meta.url) === resolve(process.argv[1]))
  process.exit((await main(process.argv[2])) ? 0 : 1);
