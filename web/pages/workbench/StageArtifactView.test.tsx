import { render, renderHook, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ARTIFACT_ITEM_LIMIT, readArtifactDocument } from '../../api/interviewArtifact';
import { SESSION_ID_KEY } from '../../state/appState';
import { StageArtifactView } from './StageArtifactView';
import { StageStepper } from './StageStepper';
import { useStageArtifact } from './useStageArtifact';
import { routePlatform } from './workbenchPlatform.testkit';

describe('stage content', () => {
  it('shows a document with labelled sections, bullet lists and block lists in field order', () => {
    const artifact = {
      problem: '返工多',
      requirements: ['a', 'b'],
      tasks: [{ title: 't1', criteria: ['c1'] }],
      owner: 7,
    };
    render(<StageArtifactView stageKey="requirement" artifact={readArtifactDocument(artifact)} />);
    const doc = screen.getByTestId('real-artifact');
    expect(doc.querySelector('h3')?.textContent).toBe('需求方案（访谈实录生成）');
    expect(Array.from(doc.querySelectorAll('.art-sec > b'), (b) => b.textContent)).toEqual([
      '问题现状',
      '需求条目',
      '任务',
      '标题',
      '验收标准',
      'owner',
    ]);
    expect(Array.from(doc.querySelectorAll('li'), (li) => li.textContent)).toEqual(['a', 'b', 'c1']);
    expect(doc.querySelectorAll('.art-json-item')).toHaveLength(1);
  });

  it('renders empty lists, nulls and mixed lists', () => {
    render(
      <StageArtifactView
        stageKey="tasks"
        artifact={readArtifactDocument({ scope: [], goal: null, jobs: ['先', { slot: '性能' }] })}
      />,
    );
    const doc = screen.getByTestId('real-artifact');
    expect(doc.querySelector('h3')?.textContent).toBe('任务清单与验收标准（基于解决方案生成）');
    expect(doc.textContent).toContain('范围边界（无）期望目标—用户任务');
    const bullets = doc.querySelectorAll('li');
    expect(bullets[0].textContent).toBe('先');
    expect(bullets[1].querySelector('.art-sec > b')?.textContent).toBe('关注点');
  });

  it('draws a bounded share of a huge document and says how much it left out', () => {
    const requirements = Array.from({ length: 100_000 }, (_, i) => `需求 ${i}`);
    render(<StageArtifactView stageKey="requirement" artifact={readArtifactDocument({ requirements })} />);
    const doc = screen.getByTestId('real-artifact');
    expect(doc.querySelectorAll('li')).toHaveLength(ARTIFACT_ITEM_LIMIT);
    expect(doc).toHaveTextContent(`……另有 ${100_000 - ARTIFACT_ITEM_LIMIT} 项未显示`);
  });

  it.each([null, {}, [], '文档'])('says the document is unavailable for %j', (artifact) => {
    render(<StageArtifactView stageKey="solution" artifact={readArtifactDocument(artifact)} />);
    expect(screen.getByTestId('artifact-unavailable')).toHaveTextContent(
      '产物暂不可用真实产物尚未生成或加载失败。请回到需求访谈完成对话并重新生成，不要在此阶段审核。',
    );
  });

  it('prompts for the interview and shows the execution figures in the execute and acceptance stages', () => {
    const { rerender } = render(<StageArtifactView stageKey="interview" artifact={null} />);
    expect(
      screen.getByText('请在左侧与 AI 对话，把您的需求描述清楚。AI 会主动追问关键信息。'),
    ).toBeInTheDocument();
    rerender(<StageArtifactView stageKey="accept" artifact={null} executionFigures={<p>figures</p>} />);
    expect(screen.getByText('figures')).toBeInTheDocument();
  });
});

describe('stage document loading', () => {
  it('loads the kind of the stage for the stored session and drops an answer that arrives too late', async () => {
    localStorage.setItem(SESSION_ID_KEY, 'iv/7');
    let release: () => void = () => {};
    const slow = new Promise<void>((resolve) => (release = resolve));
    const { requests } = routePlatform({
      'GET /interview/iv%2F7/artifacts/requirements_report': async () => {
        await slow;
        return { ok: true, artifact: { title: '旧' } };
      },
      'GET /interview/iv%2F7/artifacts/solution': { ok: true, artifact: { title: '方案' } },
      'GET /interview/iv%2F7/artifacts/task_list': { ok: false },
    });
    const { result, rerender } = renderHook(({ stage, cycle }) => useStageArtifact(stage, cycle), {
      initialProps: { stage: 1, cycle: 1 },
    });
    rerender({ stage: 2, cycle: 1 });
    const solution = readArtifactDocument({ title: '方案' });
    await waitFor(() => expect(result.current).toEqual(solution));
    release();
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(result.current).toEqual(solution);
    rerender({ stage: 3, cycle: 1 });
    await waitFor(() => expect(result.current).toBeNull());
    rerender({ stage: 0, cycle: 1 });
    expect(requests('GET /interview/iv%2F7/artifacts/task_list')).toHaveLength(1);
  });

  it("has no document while the next stage's is on its way, never the document of the stage before", async () => {
    localStorage.setItem(SESSION_ID_KEY, 'iv/7');
    let release: () => void = () => {};
    const slow = new Promise<void>((resolve) => (release = resolve));
    routePlatform({
      'GET /interview/iv%2F7/artifacts/requirements_report': { ok: true, artifact: { title: '需求' } },
      'GET /interview/iv%2F7/artifacts/solution': async () => {
        await slow;
        return { ok: true, artifact: { title: '方案' } };
      },
    });
    const { result, rerender } = renderHook(({ stage, cycle }) => useStageArtifact(stage, cycle), {
      initialProps: { stage: 1, cycle: 1 },
    });
    await waitFor(() => expect(result.current).toEqual(readArtifactDocument({ title: '需求' })));
    rerender({ stage: 2, cycle: 1 });
    expect(result.current).toBeUndefined();
    render(<StageArtifactView stageKey="solution" artifact={result.current} />);
    expect(screen.getByTestId('artifact-loading')).toHaveTextContent(
      '解决方案（基于需求方案生成）正在读取产物…',
    );
    release();
    await waitFor(() => expect(result.current).toEqual(readArtifactDocument({ title: '方案' })));
  });

  it('asks nothing without a stored session', () => {
    const { sent } = routePlatform({});
    const { result } = renderHook(() => useStageArtifact(1, 1));
    expect(result.current).toBeNull();
    expect(sent).toHaveLength(0);
  });
});

describe('stage stepper', () => {
  it('marks done, active and locked steps and offers only the reachable other ones', async () => {
    const onSelect = vi.fn();
    render(<StageStepper current={1} cycle={2} maxReached={3} onSelect={onSelect} />);
    expect(screen.getByTitle('当前迭代轮次')).toHaveTextContent('第 2 轮');
    const steps = screen.getAllByRole('button');
    expect(steps.map((s) => [s.className, (s as HTMLButtonElement).disabled])).toEqual([
      ['stepper-step done', false],
      ['stepper-step active', false],
      ['stepper-step', false],
      ['stepper-step', false],
      ['stepper-step locked', true],
      ['stepper-step locked', true],
    ]);
    expect(steps[0].title).toBe('对话收集需求，AI 追问完善');
    expect(screen.getAllByTitle('人工审核门')).toHaveLength(4);
    expect(Array.from(document.querySelectorAll('.stepper-line'), (l) => l.className)).toEqual([
      'stepper-line done',
      'stepper-line',
      'stepper-line',
      'stepper-line',
      'stepper-line',
    ]);
    for (const step of steps) await userEvent.click(step);
    expect(onSelect.mock.calls).toEqual([[0], [2], [3]]);
  });
});
