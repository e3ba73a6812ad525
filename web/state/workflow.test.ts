import { describe, expect, it } from 'vitest';
import { createWorkflow, isGateStage, reduceWorkflow, type Workflow } from './workflow';

const at = (stageIndex: number, cycle = 1): Workflow => ({ stageIndex, cycle, reviews: [] });
const time = '2026/3/7 09:05:02';

describe('reduceWorkflow', () => {
  it.each([
    // [from, event, comment, accepted, reason, to]
    [0, 'INTERVIEW_DONE', undefined, true, '进入需求方案', 1],
    [2, 'INTERVIEW_DONE', undefined, false, '当前不是需求访谈阶段', 2],
    [6, 'INTERVIEW_DONE', undefined, false, '当前不是需求访谈阶段', 6],
    [0, 'ADVANCE', undefined, true, '进入需求方案', 1],
    [1, 'ADVANCE', undefined, false, '需求方案需人工审核，不能跳过', 1],
    [2, 'ADVANCE', undefined, false, '解决方案需人工审核，不能跳过', 2],
    [3, 'ADVANCE', undefined, false, '任务清单需人工审核，不能跳过', 3],
    [4, 'ADVANCE', undefined, false, '执行核验需先完成核验', 4],
    [5, 'ADVANCE', undefined, false, '人工验收需人工审核，不能跳过', 5],
    [6, 'ADVANCE', undefined, false, '项目已完工', 6],
    [4, 'VERIFY_DONE', undefined, true, '进入人工验收', 5],
    [3, 'VERIFY_DONE', undefined, false, '当前不是执行核验阶段', 3],
    [6, 'VERIFY_DONE', undefined, false, '当前不是执行核验阶段', 6],
    [1, 'ACCEPT', '', true, '审核通过，进入解决方案', 2],
    [2, 'ACCEPT', 'ok', true, '审核通过，进入任务清单', 3],
    [3, 'ACCEPT', 'ok', true, '审核通过，进入执行核验', 4],
    [5, 'ACCEPT', 'ok', true, '🎉 项目全部完工，已交付验收', 6],
    [0, 'ACCEPT', 'ok', false, '当前阶段无需人工审核', 0],
    [4, 'ACCEPT', 'ok', false, '当前阶段无需人工审核', 4],
    [6, 'ACCEPT', 'ok', false, '项目已完工', 6],
    [1, 'REJECT', '  缺少预算  ', true, '已退回需求访谈，重新走流程', 0],
    [1, 'REJECT', '   ', false, '驳回必须填写审核意见', 1],
    [0, 'REJECT', '有意见', false, '当前阶段无需人工审核', 0],
    [4, 'REJECT', '有意见', false, '当前阶段无需人工审核', 4],
    [6, 'REJECT', '有意见', false, '项目已完工，无法驳回', 6],
    [3, 'RESET', undefined, true, '已重置', 0],
    [6, 'RESET', undefined, true, '已重置', 0],
    [2, 'JUMP', undefined, false, '未知事件', 2],
  ])('stage %i, %s %j: accepted %s, "%s", to %i', (from, type, comment, accepted, reason, to) => {
    const wf = at(from);
    const result = reduceWorkflow(wf, { type, comment, time });
    expect(result).toMatchObject({ accepted, reason });
    expect(result.state.stageIndex).toBe(to);
    if (!accepted) {
      expect(result.state).toBe(wf);
      expect(result.systemNote).toBe('');
    }
  });

  it('records accept reviews with the comment as given, or 同意 when empty', () => {
    const blanks = reduceWorkflow(at(1), { type: 'ACCEPT', comment: '  ', time });
    expect(blanks.state.reviews[0]).toMatchObject({
      stage: 'requirement',
      decision: 'accept',
      comment: '  ',
    });
    const empty = reduceWorkflow(at(2, 3), { type: 'ACCEPT', time });
    expect(empty.state.reviews[0]).toMatchObject({ stage: 'solution', comment: '同意', cycle: 3, time });
    expect(empty.state.reviews[0].id).toMatch(/^rv-2026\/3\/7 09:05:02-[a-z0-9]{5}$/);
    expect(empty.systemNote).toBe('');
  });

  it('sends a rejected acceptance back to the interview with a new cycle and a note', () => {
    const wf = { ...at(5, 2), extra: 'kept' };
    const result = reduceWorkflow(wf, { type: 'REJECT', comment: ' 不达标 ', time });
    expect(result.state).toMatchObject({ stageIndex: 0, cycle: 3, extra: 'kept' });
    expect(result.state.reviews).toEqual([
      expect.objectContaining({ stage: 'accept', decision: 'reject', cycle: 2, comment: '不达标' }),
    ]);
    expect(result.systemNote).toBe(
      '【第 3 轮 · 回炉修改】在「人工验收」审核未通过，意见：不达标。请据此处补充/修正需求，我将重新走完整流程。',
    );
    expect(wf.reviews).toEqual([]);
  });

  it('starts afresh on RESET and from createWorkflow', () => {
    const a = createWorkflow();
    expect(a).toEqual({ stageIndex: 0, cycle: 1, reviews: [] });
    expect(createWorkflow()).not.toBe(a);
    const done = {
      stageIndex: 6,
      cycle: 4,
      reviews: [{ id: 'x', cycle: 1, stage: 'accept', decision: 'accept', comment: '', time }],
    };
    expect(reduceWorkflow(done, { type: 'RESET', time }).state).toEqual(createWorkflow());
  });

  it.each([
    [0, false],
    [1, true],
    [2, true],
    [3, true],
    [4, false],
    [5, true],
    [6, false],
    [-1, false],
  ])('isGateStage(%i) is %s', (index, gate) => {
    expect(isGateStage(index)).toBe(gate);
  });
});
