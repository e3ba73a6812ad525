// The demand list with 5,000 demands beside 50: opening the list, a keystroke in the new demand's
// title field, and the way back from a demand's detail after typing there.
import { goTo, openFrame } from './lib/browser.mjs';
import { median } from './lib/report.mjs';
import { runTwinBench } from './lib/twinBench.mjs';
import { TYPED, openCreateForm, scriptDemands, typeTitle } from './lib/demandSteps.mjs';
import {
  answerArrived,
  keyLatencies,
  recordKeyLatencies,
  timeClickToRows,
  timeScrollToEnd,
} from './lib/timing.mjs';

const SIZES = { large: 5000, small: 50 };
// Shown: a screenful of rows drawn.
const SCREENFUL = { rows: '.demand-row', count: 10 };

async function measure(browser, servers, size) {
  await servers.reset();
  const count = SIZES[size];
  await scriptDemands(servers, count);
  const { page, context, meters } = await openFrame(browser, servers, '13700000014');
  await page.locator('.demand-row').first().waitFor({ timeout: 120_000 });
  await goTo(page, 'ZAQ 任务');
  await page.locator('.tasks').waitFor();
  await meters.waitIdle();
  const open = await timeClickToRows(page, { selector: '.sb-nav-item', text: '需求管理', ...SCREENFUL });
  const answered = (await answerArrived(page, '/api/v1/vra/demands/')) - open.start;
  await meters.waitIdle();
  const end = await timeScrollToEnd(page, {
    scroller: '.demand-list',
    rows: '.demand-row',
    lastText: `需求 ${count - 1} `,
  });
  await page.evaluate(() => document.querySelector('.demand-list').scrollTo(0, 0));
  await meters.waitIdle();

  await openCreateForm(page);
  await meters.waitIdle();
  await recordKeyLatencies(page);
  const before = await meters.read();
  await typeTitle(page);
  await meters.waitIdle();
  const after = await meters.read();
  const perKey = median(await keyLatencies(page));

  await page.getByTestId('demand-item').first().click();
  await page.getByRole('button', { name: '← 返回需求列表' }).waitFor();
  await meters.waitIdle();
  const back = await timeClickToRows(page, { selector: 'button', text: '← 返回需求列表', ...SCREENFUL });
  if (meters.errors.length) throw new Error(`page errors: ${meters.errors.join('; ')}`);
  await context.close();
  return {
    open: open.ms,
    openAnswer: answered,
    openRows: open.ms - answered,
    openTask: open.longestTaskMs,
    end: end.ms,
    endTask: end.longestTaskMs,
    key: perKey,
    keyTask: (after.taskMs - before.taskMs) / TYPED.length,
    back: back.ms,
    backTask: back.longestTaskMs,
  };
}

await runTwinBench({
  title: 'demand list (medians)',
  large: '5,000',
  small: '50',
  measure,
  rows: [
    ['open the list: rows shown (ms)', 'open', 'ratio ≤ 1.3'],
    ['  the list’s answer received (ms)', 'openAnswer', ''],
    ['  from the answer to the rows shown (ms)', 'openRows', ''],
    ['  longest task meanwhile (ms)', 'openTask', ''],
    ['scroll to the end: last row shown (ms)', 'end', ''],
    ['  longest task meanwhile (ms)', 'endTask', ''],
    ['keystroke in the title: next frame (ms)', 'key', '≤ 16'],
    ['keystroke: main thread per key (ms)', 'keyTask', ''],
    ['back from a detail after typing (ms)', 'back', '≤ 100'],
    ['  longest task meanwhile (ms)', 'backTask', '≤ 100'],
  ],
});
