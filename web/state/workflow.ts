import { randomChars } from './randomId';

export type StageKey = 'interview' | 'requirement' | 'solution' | 'tasks' | 'execute' | 'accept';

export interface WorkflowStage {
  key: StageKey;
  label: string;
  desc: string;
  gate?: true;
}

export const WORKFLOW_STAGES: readonly WorkflowStage[] = [
  { key: 'interview', label: '需求访谈', desc: '对话收集需求，AI 追问完善' },
  { key: 'requirement', label: '需求方案', desc: '形成需求方案，人工审核', gate: true },
  { key: 'solution', label: '解决方案', desc: '形成解决方案，人工审核', gate: true },
  { key: 'tasks', label: '任务清单', desc: '任务与验收标准，人工审核', gate: true },
  { key: 'execute', label: '执行核验', desc: 'Agent 执行并核验完成度' },
  { key: 'accept', label: '人工验收', desc: '人工验收，不通过则回炉', gate: true },
];

export const STAGE_COUNT = WORKFLOW_STAGES.length;

export type ReviewDecision = 'accept' | 'reject';

export interface Review {
  id: string;
  cycle: number;
  stage: string;
  decision: ReviewDecision | string;
  comment: string;
  time: string;
}

export interface Workflow {
  stageIndex: number;
  cycle: number;
  reviews: Review[];
}

export type WorkflowEventType = 'RESET' | 'INTERVIEW_DONE' | 'ADVANCE' | 'VERIFY_DONE' | 'ACCEPT' | 'REJECT';

export interface WorkflowEvent {
  type: WorkflowEventType | string;
  comment?: string;
  time: string;
}

export interface WorkflowTransition {
  state: Workflow;
  systemNote: string;
  accepted: boolean;
  reason: string;
}

export function createWorkflow(): Workflow {
  return { stageIndex: 0, cycle: 1, reviews: [] };
}

export function createReview(
  stage: string,
  decision: ReviewDecision,
  comment: string,
  cycle: number,
  time: string,
): Review {
  return { id: `rv-${time}-${randomChars(5)}`, cycle, stage, decision, comment, time };
}

export function isGateStage(index: number): boolean {
  return WORKFLOW_STAGES[index]?.gate === true;
}

const DONE_INDEX = STAGE_COUNT;
const EXECUTE_INDEX = 4;
const ACCEPT_INDEX = 5;

const refuse = (wf: Workflow, reason: string): WorkflowTransition => ({
  state: wf,
  systemNote: '',
  accepted: false,
  reason,
});

const accept = (state: Workflow, reason: string, systemNote = ''): WorkflowTransition => ({
  state,
  systemNote,
  accepted: true,
  reason,
});

const nextLabel = (wf: Workflow): string => WORKFLOW_STAGES[wf.stageIndex + 1]?.label ?? '';

/** Applies one event; refusals answer the very workflow given, unchanged. */
export function reduceWorkflow(wf: Workflow, event: WorkflowEvent): WorkflowTransition {
  const stage = WORKFLOW_STAGES[wf.stageIndex];
  switch (event.type) {
    case 'RESET':
      return accept(createWorkflow(), '已重置');
    case 'INTERVIEW_DONE':
      if (wf.stageIndex !== 0) return refuse(wf, '当前不是需求访谈阶段');
      return accept({ ...wf, stageIndex: 1 }, '进入需求方案');
    case 'ADVANCE':
      if (wf.stageIndex >= DONE_INDEX) return refuse(wf, '项目已完工');
      if (isGateStage(wf.stageIndex)) return refuse(wf, `${stage.label}需人工审核，不能跳过`);
      if (wf.stageIndex === EXECUTE_INDEX) return refuse(wf, '执行核验需先完成核验');
      return accept({ ...wf, stageIndex: wf.stageIndex + 1 }, `进入${nextLabel(wf)}`);
    case 'VERIFY_DONE':
      if (wf.stageIndex !== EXECUTE_INDEX) return refuse(wf, '当前不是执行核验阶段');
      return accept({ ...wf, stageIndex: ACCEPT_INDEX }, '进入人工验收');
    case 'ACCEPT': {
      if (wf.stageIndex >= DONE_INDEX) return refuse(wf, '项目已完工');
      if (!isGateStage(wf.stageIndex)) return refuse(wf, '当前阶段无需人工审核');
      const review = createReview(stage.key, 'accept', event.comment || '同意', wf.cycle, event.time);
      const reviews = [...wf.reviews, review];
      if (wf.stageIndex === ACCEPT_INDEX) {
        return accept({ ...wf, stageIndex: DONE_INDEX, reviews }, '🎉 项目全部完工，已交付验收');
      }
      return accept({ ...wf, stageIndex: wf.stageIndex + 1, reviews }, `审核通过，进入${nextLabel(wf)}`);
    }
    case 'REJECT': {
      if (wf.stageIndex >= DONE_INDEX) return refuse(wf, '项目已完工，无法驳回');
      if (!isGateStage(wf.stageIndex)) return refuse(wf, '当前阶段无需人工审核');
      const comment = (event.comment ?? '').trim();
      if (!comment) return refuse(wf, '驳回必须填写审核意见');
      const review = createReview(stage.key, 'reject', comment, wf.cycle, event.time);
      const cycle = wf.cycle + 1;
      const note = `【第 ${cycle} 轮 · 回炉修改】在「${stage.label}」审核未通过，意见：${comment}。请据此处补充/修正需求，我将重新走完整流程。`;
      return accept(
        { ...wf, stageIndex: 0, cycle, reviews: [...wf.reviews, review] },
        '已退回需求访谈，重新走流程',
        note,
      );
    }
    default:
      return refuse(wf, '未知事件');
  }
}
