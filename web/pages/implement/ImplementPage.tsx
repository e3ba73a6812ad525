import { DemandStageNav } from '../stagenav/DemandStageNav';
import { ArtifactCard } from './ArtifactCard';
import { AuditPanel } from './AuditPanel';
import { BlueprintCard } from './BlueprintCard';
import { BoardTransition } from './BoardTransition';
import { requirementTitle } from './demandTitle';
import { ImplementFormCard } from './ImplementFormCard';
import { MemberList } from './MemberList';
import { useAutoJump } from './useAutoJump';
import { useExecutionFollow } from './useExecutionFollow';
import { useImplementForm } from './useImplementForm';
import { useImplementRun } from './useImplementRun';
import { cardStyle, dimStyle, successStyle, warnStyle } from './widgetStyles';
import { cutText } from '../../lib/cutText';

interface ImplementPageProps {
  onGoVisual: () => void;
  onGoStage: (stage: string) => void;
}

const NOT_SUBMITTABLE_WARNING =
  '该品类引擎尚未接入提交链，当前仅「代码生成」可真正执行。请返回改用该品类，或等待引擎上线。';

/** Turns a requirement into an execution on the platform and follows it to acceptance. */
export function ImplementPage({ onGoVisual, onGoStage }: ImplementPageProps) {
  const { form, update, fromSession } = useImplementForm();
  const run = useImplementRun(form);
  const { phase, projectId, blueprint, preview, artifacts } = run;
  const running = phase === 'running' && Boolean(projectId);
  const executing = phase === 'running' || phase === 'review';
  const countdown = useAutoJump(running && run.autoJump, onGoVisual);

  useExecutionFollow(projectId, phase === 'running', {
    advance: run.advance,
    refresh: artifacts.refreshArtifacts,
    settle: () => run.setPhase('review'),
    onStatus: run.setConnection,
    onRecoveryNote: run.setRecoveryNote,
  });

  const title = requirementTitle(form.demandTitle, form.goal);
  const filePaths = artifacts.files?.files ?? [];
  const marksAllTrue = run.marks.length > 0 && run.marks.every((mark) => mark === true);
  const notSubmittable = preview?.submittable === false;
  const openBoard = () => {
    run.saveDemand(projectId);
    onGoVisual();
  };

  return (
    <div className="feature-scroll" data-testid="implement-page">
      <div className="feature-head" style={{ marginBottom: 16 }}>
        <h2 style={{ margin: '0 0 6px' }}>需求实现</h2>
        <div style={{ ...dimStyle, fontSize: 13 }}>
          用户提需求，云端澄枢组队实现（小程序 / 跨软件协同 /
          桌面端等）。桌面端只提交目标、查看产物、人工把关，不在本地执行。
        </div>
      </div>
      <div style={{ marginBottom: 16 }}>
        <DemandStageNav
          current="implement"
          onSelect={(stage) => (stage === 'board' ? onGoVisual() : onGoStage('clarify'))}
        />
      </div>
      {(form.demandId || form.demandTitle || fromSession) && (
        <section
          className="card"
          style={{ ...cardStyle, borderColor: 'var(--brand-1)' }}
          data-testid="implement-context"
        >
          已从
          {form.demandId || form.demandTitle
            ? `需求「${cutText(form.demandTitle || form.demandId)}」`
            : '需求访谈'}
          带入会话与目标，确认下方蓝图即可开工（无需手动填写会话编号）。
        </section>
      )}
      <ImplementFormCard
        form={form}
        onChange={update}
        previewing={phase === 'previewing'}
        locked={phase === 'previewing' || run.submitting}
        error={run.error}
        onPreview={run.previewBlueprint}
      />
      {run.notice && (
        <p role="status" style={{ ...warnStyle, fontSize: 13, margin: '0 0 16px' }}>
          {run.notice}
        </p>
      )}
      {blueprint && (phase === 'preview_ready' || executing) && (
        <section className="card" style={cardStyle}>
          <BlueprintCard
            blueprint={blueprint}
            executing={executing}
            steps={run.steps}
            marks={run.marks}
            connection={run.connection}
            recoveryNote={run.recoveryNote}
            goal={form.goal}
            projectId={projectId}
            files={filePaths}
            reportReceived={artifacts.report !== null}
          />
          {phase === 'preview_ready' && (
            <div style={{ display: 'grid', gap: 8, marginTop: 12 }}>
              {preview?.honesty && <div style={dimStyle}>{preview.honesty}</div>}
              {notSubmittable && <div style={warnStyle}>{NOT_SUBMITTABLE_WARNING}</div>}
              <div style={{ display: 'flex', gap: 8 }}>
                <button
                  type="button"
                  className="btn btn-primary"
                  disabled={run.submitting}
                  style={notSubmittable ? { opacity: 0.5, cursor: 'not-allowed' } : undefined}
                  onClick={run.submitBlueprint}
                >
                  {run.submitting ? '提交中…' : '确认并提交实现'}
                </button>
                <button type="button" className="btn" disabled={run.submitting} onClick={run.cancelBlueprint}>
                  取消
                </button>
              </div>
            </div>
          )}
          {executing && (
            <div style={{ display: 'flex', alignItems: 'center', gap: 8, marginTop: 12 }}>
              <button
                type="button"
                className="btn btn-sm"
                onClick={() => artifacts.refreshArtifacts(projectId)}
              >
                刷新产物
              </button>
              {phase === 'running' && artifacts.report && run.marks.some((mark) => mark !== true) && (
                <button type="button" className="btn btn-primary btn-sm" onClick={run.acceptByHuman}>
                  人审验收（系统不自动验收）
                </button>
              )}
              {phase === 'review' && marksAllTrue && (
                <span style={successStyle}>人审已通过，产物可沉淀为经验候选（P5）。</span>
              )}
            </div>
          )}
        </section>
      )}
      {running && (
        <BoardTransition
          title={title}
          demandId={form.demandId}
          projectId={projectId}
          armed={run.autoJump}
          countdown={countdown}
          onOpen={openBoard}
          onStay={() => run.setAutoJump(false)}
        />
      )}
      {projectId && (
        <ArtifactCard
          projectId={projectId}
          files={artifacts.files}
          openPath={run.openPath}
          openContent={run.openContent}
          onOpenFile={run.openFile}
          report={artifacts.report}
          uiQuality={artifacts.uiQuality}
          members={
            <MemberList
              members={artifacts.members}
              error={artifacts.membersError}
              loading={artifacts.membersLoading}
              onRetry={() => artifacts.loadMembers(projectId)}
            />
          }
          proposed={run.proposed}
          onPropose={run.proposeExperience}
        />
      )}
      <AuditPanel />
      <div style={{ ...dimStyle, fontSize: 12 }}>
        安全边界：提交目标经注入检测；产物路径与项目 ID 经白名单校验；全量审计留痕；tenant
        由会话决定，前端传参无效。
      </div>
    </div>
  );
}
