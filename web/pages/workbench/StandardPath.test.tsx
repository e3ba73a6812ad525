import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { recordStandardPathUse, type StandardPathMatch } from '../../api/standardPaths';
import { EMPTY_DECISION_CARD, type DecisionCard } from './decisionCard';
import { ADOPTED_PATH_KEY, adoptIntoCard, useStandardPathAdoption } from './StandardPathAdoption';
import { StandardPathRecommendations } from './StandardPathRecommendations';

vi.mock('../../api/standardPaths', () => ({ recordStandardPathUse: vi.fn() }));

const user = userEvent.setup({ delay: null });

const match = (id: string, extra: Partial<StandardPathMatch> = {}): StandardPathMatch => ({
  id,
  task_key: `客户门户${id}`,
  goal: '客户自助查询',
  success_criteria: '一次审核通过',
  priority: 'high',
  cycle: 2,
  first_pass_rate: 0.856,
  avg_reuse: 3,
  ...extra,
});

describe('adopting into the decision card', () => {
  it.each([
    [
      'fills an empty card',
      EMPTY_DECISION_CARD,
      match('1'),
      { priority: 'high', goal: '客户自助查询', success: '一次审核通过' },
    ],
    [
      'keeps a filled goal and copies the missing success',
      { priority: 'low', goal: '我的目标', success: '' },
      match('1'),
      { priority: 'high', goal: '我的目标', success: '一次审核通过' },
    ],
    [
      'keeps the priority when the path has none',
      { priority: 'low', goal: '', success: '已填' },
      match('1', { priority: '' }),
      { priority: 'low', goal: '客户自助查询', success: '已填' },
    ],
  ])('%s', (_case, card, path, expected) => {
    expect(adoptIntoCard(card, path)).toEqual(expected);
  });
});

function Recommendations({
  matches,
  showToast,
}: {
  matches: StandardPathMatch[];
  showToast: (text: string) => void;
}) {
  const [card, setCard] = useState<DecisionCard>(EMPTY_DECISION_CARD);
  const { adoptedId, adopt } = useStandardPathAdoption({ setCard, showToast });
  return (
    <>
      <StandardPathRecommendations matches={matches} adoptedId={adoptedId} onAdopt={adopt} />
      <output data-testid="card">{JSON.stringify(card)}</output>
    </>
  );
}

describe('the recommendations', () => {
  beforeEach(() => {
    vi.mocked(recordStandardPathUse).mockReset().mockRejectedValue(new Error('HTTP 500'));
  });

  it('show each match with its figures; those left out as unknown, only the score as 0', () => {
    const bare = match('3', { cycle: undefined, first_pass_rate: undefined, avg_reuse: undefined });
    render(
      <Recommendations matches={[match('1'), match('2', { score: 0.914 }), bare]} showToast={vi.fn()} />,
    );
    const rows = screen.getByTestId('standard-path-recommend').querySelectorAll('.pathrec-row');
    expect([...rows].map((row) => row.querySelector('.pathrec-info')?.textContent)).toEqual([
      '客户门户1第 2 轮 · 一次通过 86% · 复用 3 次 · 匹配度 0%目标：客户自助查询',
      '客户门户2第 2 轮 · 一次通过 86% · 复用 3 次 · 匹配度 91%目标：客户自助查询',
      '客户门户3第 — 轮 · 一次通过 — · 复用 — 次 · 匹配度 0%目标：客户自助查询',
    ]);
  });

  it('adopt a match: card filled, id stored, reuse counted, later adoption replaces the id', async () => {
    const showToast = vi.fn();
    render(
      <Recommendations
        matches={[match('11'), match('12', { goal: '另一个目标', priority: 'low' })]}
        showToast={showToast}
      />,
    );
    const row = (n: number) =>
      screen.getByTestId('standard-path-recommend').querySelectorAll<HTMLElement>('.pathrec-row')[n];

    await user.click(within(row(0)).getByRole('button', { name: '参考此路径' }));
    expect(within(row(0)).getByRole('button', { name: '已采用' })).toBeDisabled();
    expect(localStorage.getItem(ADOPTED_PATH_KEY)).toBe('11');
    expect(recordStandardPathUse).toHaveBeenCalledExactlyOnceWith('11');
    expect(showToast).toHaveBeenCalledExactlyOnceWith('已参考标准路径「客户门户11」填写决策卡（复用 +1）');

    await user.click(within(row(1)).getByRole('button', { name: '参考此路径' }));
    expect(within(row(0)).getByRole('button', { name: '参考此路径' })).toBeEnabled();
    expect(localStorage.getItem(ADOPTED_PATH_KEY)).toBe('12');
    expect(JSON.parse(screen.getByTestId('card').textContent ?? '')).toEqual({
      priority: 'low',
      goal: '客户自助查询',
      success: '一次审核通过',
    });
  });
});
