// The knowledge base with 2,000 documents beside 20: opening it, fresh and after typing in the
// demand list's title field first.
import { openFrame } from './lib/browser.mjs';
import { runTwinBench } from './lib/twinBench.mjs';
import { scriptDemands, typeNewTitle } from './lib/demandSteps.mjs';
import { timeClickToRows } from './lib/timing.mjs';

const SIZES = { large: 2000, small: 20 };
const DEMANDS = 50;
const KINDS = ['md', 'pdf', 'docx', '', 'pptx'];

const docsOf = (count) =>
  Array.from({ length: count }, (_, i) => ({
    id: `kd-${i}`,
    filename: `制度文档-${i}.${KINDS[i % KINDS.length] || 'txt'}`,
    kind: KINDS[i % KINDS.length],
    size_chars: 1000 + i,
    chunk_count: i % 17,
    created_at: new Date(Date.UTC(2026, 0, 1) + i * 3_600_000).toISOString(),
  }));

async function measure(browser, servers, size, typeFirst) {
  await servers.reset();
  const count = SIZES[size];
  await scriptDemands(servers, DEMANDS);
  await servers.script('GET', '/api/v1/vra/knowledge/docs', { ok: true, items: docsOf(count) });
  await servers.script('GET', '/api/v1/vra/knowledge/stats', {
    ok: true,
    docs: count,
    chunks: 9,
    used_chunks: 3,
  });
  const { page, context, meters } = await openFrame(browser, servers, '13700000015');
  await page
    .locator('.demand-row')
    .nth(DEMANDS - 1)
    .waitFor();
  if (typeFirst) await typeNewTitle(page);
  await meters.waitIdle();
  const open = await timeClickToRows(page, {
    selector: '.sb-nav-item',
    text: '知识库',
    rows: '.kn-doc',
    count: Math.min(count, 20),
    total: count,
  });
  await meters.waitIdle();
  const docs = await page.locator('.kn-doc').count();
  if (docs !== count) throw new Error(`${docs} of ${count} documents drawn`);
  if (meters.errors.length) throw new Error(`page errors: ${meters.errors.join('; ')}`);
  await context.close();
  return open;
}

await runTwinBench({
  title: 'knowledge base (medians)',
  large: '2,000 docs',
  small: '20 docs',
  measure: async (browser, servers, size) => {
    const fresh = await measure(browser, servers, size, false);
    const typed = await measure(browser, servers, size, true);
    return {
      fresh: fresh.ms,
      freshAll: fresh.allMs,
      freshTask: fresh.longestTaskMs,
      typed: typed.ms,
      typedAll: typed.allMs,
      typedTask: typed.longestTaskMs,
    };
  },
  rows: [
    ['open: documents shown (ms)', 'fresh', '≤ 100'],
    ['  all documents in place (ms)', 'freshAll', ''],
    ['  longest task meanwhile (ms)', 'freshTask', ''],
    ['open after typing elsewhere (ms)', 'typed', '≤ 100'],
    ['  all documents in place (ms)', 'typedAll', ''],
    ['  longest task meanwhile (ms)', 'typedTask', ''],
  ],
});
